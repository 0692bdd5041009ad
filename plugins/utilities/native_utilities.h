#pragma once
// The desktop's native utilities: the device facts the SDK asks the publisher's plug-in for,
// answered by the engine's system services (so by device_settings.json). An ordinary desktop
// therefore reports Google services as available.
#include <memory>
#include <string>

#include "plugins/api/native_utilities.h"

namespace plugins {

class NativeUtilities final : public INativeUtilities {
 public:
  // The process's stand-in, the one RegisterDesktopPlugins registers.
  static const std::shared_ptr<NativeUtilities>& Shared();

  bool isGooglePlayServicesAvailable() override;
  std::string getDeviceIsoCountry() override;
  std::string getSystemProperty(const std::string& key) override;
};

}  // namespace plugins
