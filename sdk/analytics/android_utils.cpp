/*
 * Answers which mobile services and store the app is dealing with, and converts analytics
 * parameters into a native bundle. The services answer comes from a configuration override or else
 * the native plugin, and is remembered in g_hmsOnly until ResetCachedDeviceFacts clears it.
 */
#include "sdk/analytics/android_utils.h"

#include <cctype>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/platform/application.h"
#include "engine/platform/native/native_plugins.h"
#include "plugins/api/native_utilities.h"
#include "sdk/luma_sdk_configuration.h"

namespace Tarnwell::HyperCasual {
namespace {

// Empty means not decided yet, which differs from a remembered false.
std::optional<bool> g_hmsOnly;  // main thread only, like every SDK call

bool ForcedHms() {
  std::string text = LumaSDKConfiguration::Find("FORCE_HMS").value_or("");
  // The cast matters because std::tolower is undefined for negative char values. Any letter case
  // of "true" counts; "1" does not.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text == "true";
}

}  // namespace

bool AndroidUtils::IsHmsOnly() {
  if (g_hmsOnly) return *g_hmsOnly;
  if (ForcedHms()) {
    g_hmsOnly = true;
    return true;
  }
  const bool registered = engine::NativePlugins::IsRegistered(plugins::INativeUtilities::kClassName);
  const bool googleServices = engine::NativePlugins::Call<plugins::INativeUtilities>(
      "isGooglePlayServicesAvailable",
      [](plugins::INativeUtilities& utilities) { return utilities.isGooglePlayServicesAvailable(); });
  // This false is not remembered, so a call made after the plugin is registered can still get a
  // real answer.
  if (!registered) return false;
  g_hmsOnly = !googleServices;
  return *g_hmsOnly;
}

void AndroidUtils::ResetCachedDeviceFacts() { g_hmsOnly.reset(); }

AndroidUtils::Storefront AndroidUtils::GetCurrentStorefront() {
  // The match is exact and on the ending only: "com.example.game.huawei" qualifies, while
  // "com.huawei.game" falls to the other store.
  return engine::Application::identifier().ends_with(".huawei") ? Storefront::HuaweiAppGallery
                                                                : Storefront::GooglePlayStore;
}

engine::NativeBundle AndroidUtils::CreateAndroidBundleFromDictionary(const AnalyticsParameters& parameters) {
  engine::NativeBundle bundle;
  for (const AnalyticsParameter& parameter : parameters) {
    // The branch is chosen by exact type at compile time, so nothing is converted: the text "2"
    // goes in as a string, not an integer.
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            bundle.putString(parameter.key, value);
          } else if constexpr (std::is_same_v<T, bool>) {
            bundle.putBoolean(parameter.key, value);
          } else if constexpr (std::is_same_v<T, std::int32_t>) {
            bundle.putInt(parameter.key, value);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            bundle.putLong(parameter.key, value);
          } else if constexpr (std::is_same_v<T, float>) {
            bundle.putFloat(parameter.key, value);
          } else if constexpr (std::is_same_v<T, double>) {
            bundle.putDouble(parameter.key, value);
          } else {
            // OtherParameterValue entries are left out here. A new kind added to the variant
            // without its own branch stops the build instead of being dropped silently.
            static_assert(std::is_same_v<T, OtherParameterValue>, "every parameter kind needs a decision here");
          }
        },
        parameter.value);
  }
  return bundle;
}

}  // namespace Tarnwell::HyperCasual
