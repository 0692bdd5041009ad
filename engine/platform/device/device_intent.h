#pragma once
// An Android intent reduced to what the game inspects: the package manager's launch intent
// of an installed app, and the system settings screens the game opens.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DeviceIntent {
  static constexpr std::string_view kActionMain = "android.intent.action.MAIN";
  static constexpr std::string_view kCategoryLauncher = "android.intent.category.LAUNCHER";
  static constexpr std::string_view kActionWifiSettings = "android.settings.WIFI_SETTINGS";

  std::string action;
  std::string packageName;  // empty for system screens
  std::vector<std::string> categories;
  friend bool operator==(const DeviceIntent&, const DeviceIntent&) = default;
};

}  // namespace engine
