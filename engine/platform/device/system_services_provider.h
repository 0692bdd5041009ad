#pragma once
// What the game asks of the operating system: Android's package manager, default locale,
// display metrics and settings screens, and the publisher's native utilities' device facts.
// The desktop answers from the device settings (SystemServicesDesktop); an Android port or a
// test installs its own with SystemServices::SetProvider.
//
// Implementations are called from the main thread and must answer without blocking.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/device/device_display_metrics.h"
#include "engine/platform/device/device_intent.h"
#include "engine/platform/device/device_locale.h"

namespace engine {

class ISystemServicesProvider {
 public:
  virtual ~ISystemServicesProvider() = default;

  // None when the device reports no default locale.
  virtual std::optional<DeviceLocale> GetDefaultLocale() = 0;
  virtual bool IsPackageInstalled(std::string_view packageName) = 0;
  // None when the package is not installed (or has no launcher activity).
  virtual std::optional<DeviceIntent> GetLaunchIntentForPackage(std::string_view packageName) = 0;
  virtual DeviceDisplayMetrics GetDisplayMetrics() = 0;
  virtual bool IsGooglePlayServicesAvailable() = 0;
  // ISO 3166-1 alpha-3 ("KOR"); empty when unknown.
  virtual std::string GetDeviceIsoCountry() = 0;
  // Empty when unset, as Android's SystemProperties answers.
  virtual std::string GetSystemProperty(std::string_view key) = 0;
  virtual void OpenWifiSettings() = 0;
};

}  // namespace engine
