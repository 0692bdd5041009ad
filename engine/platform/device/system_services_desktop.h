#pragma once
// The desktop's operating system as the game sees it: every answer comes from the device
// settings file (DeviceSettings), read at the moment of the question, so a tester acts as
// another device by editing that file (and DeviceSettings::Reload). Screen size falls back
// to the game window's when the settings give none; the window code reports its size here.
#include <mutex>
#include <optional>
#include <utility>

#include "engine/platform/device/system_services_provider.h"

namespace engine {

class SystemServicesDesktop final : public ISystemServicesProvider {
 public:
  std::optional<DeviceLocale> GetDefaultLocale() override;
  bool IsPackageInstalled(std::string_view packageName) override;
  std::optional<DeviceIntent> GetLaunchIntentForPackage(std::string_view packageName) override;
  DeviceDisplayMetrics GetDisplayMetrics() override;
  bool IsGooglePlayServicesAvailable() override;
  std::string GetDeviceIsoCountry() override;
  std::string GetSystemProperty(std::string_view key) override;
  // Logged: the desktop has no such screen.
  void OpenWifiSettings() override;

  // Size of the game window's drawable area in pixels; any thread.
  void SetWindowSize(int widthPixels, int heightPixels);
  void ClearWindowSize();

 private:
  std::mutex mutex_;
  std::optional<std::pair<int, int>> windowSize_;
};

}  // namespace engine
