#pragma once
// The desktop's advertising identifier, from the device settings at the moment of the request:
// advertisingIdSupported false refuses the request (the platform has no identifier);
// googleServicesAvailable false answers no identifier with an error text, as a device without
// Play services does; otherwise the settings' identifier, with tracking enabled unless
// limitAdTracking is set. The answer arrives in a later frame, in the main-thread dispatch,
// like the device's, which reads the identifier on a background thread.
//
// Main thread only.
#include "engine/platform/device/advertising_id_source.h"

namespace engine {

class AdvertisingIdDesktopSource final : public IAdvertisingIdSource {
 public:
  bool RequestAdvertisingIdentifierAsync(Callback callback) override;
};

}  // namespace engine
