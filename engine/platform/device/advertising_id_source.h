#pragma once
// Where the advertising identifier comes from: Google Play services on a device, the device
// settings file on the desktop (AdvertisingIdDesktopSource). A test or an Android port
// installs its own with AdvertisingIdProvider::SetSource.
#include <functional>
#include <string>

namespace engine {

class IAdvertisingIdSource {
 public:
  // advertisingId is empty when the platform could not read one; errorText then says why.
  using Callback = std::function<void(const std::string& advertisingId, bool trackingEnabled,
                                      const std::string& errorText)>;

  virtual ~IAdvertisingIdSource() = default;

  // False when the platform cannot supply an identifier at all: the callback is then never
  // called. Otherwise the callback runs exactly once, on the main thread, after this returns.
  virtual bool RequestAdvertisingIdentifierAsync(Callback callback) = 0;
};

}  // namespace engine
