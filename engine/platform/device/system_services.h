#pragma once
// The operating system's services as game, SDK and framework code call them: a static facade
// over the installed ISystemServicesProvider (the desktop one unless SetProvider chose
// another). Main thread only, except SetProvider, which a host calls before the game starts.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/device/system_services_desktop.h"
#include "engine/platform/device/system_services_provider.h"

namespace engine {

class SystemServices {
 public:
  static std::optional<DeviceLocale> GetDefaultLocale();
  static bool IsPackageInstalled(std::string_view packageName);
  static std::optional<DeviceIntent> GetLaunchIntentForPackage(std::string_view packageName);
  static DeviceDisplayMetrics GetDisplayMetrics();
  static bool IsGooglePlayServicesAvailable();
  static std::string GetDeviceIsoCountry();
  static std::string GetSystemProperty(std::string_view key);
  static void OpenWifiSettings();

  // Null puts the desktop provider back.
  static void SetProvider(std::shared_ptr<ISystemServicesProvider> provider);
  static std::shared_ptr<ISystemServicesProvider> provider();
  // The desktop provider, installed or not (the window reports its size to it).
  static SystemServicesDesktop& Desktop();
};

}  // namespace engine
