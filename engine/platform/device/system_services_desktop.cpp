/*
 * Answers the game's questions about the device from a fresh copy of DeviceSettings, filling gaps
 * from the environment or the window. The locale falls back to Application's, the country code is
 * derived from the locale, and the screen size falls back to the last reported window size, then
 * to fixed defaults. That window size is the only state held here, and mutex_ guards it because
 * the window code may report from another thread.
 */
#include "engine/platform/device/system_services_desktop.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/device/device_settings.h"

namespace engine {
namespace {

constexpr int kDefaultWidthPixels = 1242;
constexpr int kDefaultHeightPixels = 2688;

bool Installed(const DeviceSettings& settings, std::string_view packageName) {
  return std::find(settings.installedPackages.begin(), settings.installedPackages.end(), packageName) !=
         settings.installedPackages.end();
}

// Android's Locale answers its country as alpha-3; ICU knows the table.
std::string Alpha3(const std::string& alpha2) {
  if (alpha2.empty()) return {};
  // ICU takes a locale ID, not a bare country, so "und" (undetermined language) stands in front:
  // "KR" becomes "und_KR" and yields "KOR". A country ICU doesn't know yields an empty string.
  const std::string localeId = "und_" + alpha2;
  const char* code = uloc_getISO3Country(localeId.c_str());
  return code != nullptr ? std::string(code) : std::string();
}

}  // namespace

std::optional<DeviceLocale> SystemServicesDesktop::GetDefaultLocale() {
  const DeviceSettings settings = DeviceSettings::Current();
  if (settings.locale) return settings.locale;
  DeviceLocale locale{Application::systemLocaleLanguage(), Application::systemLocaleCountry()};
  // A country without a language counts as no locale, which also leaves GetDeviceIsoCountry empty
  // unless the settings name a country.
  if (locale.language.empty()) return std::nullopt;
  return locale;
}

bool SystemServicesDesktop::IsPackageInstalled(std::string_view packageName) {
  return Installed(DeviceSettings::Current(), packageName);
}

std::optional<DeviceIntent> SystemServicesDesktop::GetLaunchIntentForPackage(std::string_view packageName) {
  if (!Installed(DeviceSettings::Current(), packageName)) return std::nullopt;
  return DeviceIntent{std::string(DeviceIntent::kActionMain), std::string(packageName),
                      {std::string(DeviceIntent::kCategoryLauncher)}};
}

DeviceDisplayMetrics SystemServicesDesktop::GetDisplayMetrics() {
  const DeviceSettings settings = DeviceSettings::Current();
  std::pair<int, int> fallback{kDefaultWidthPixels, kDefaultHeightPixels};
  {
    // Taken after the settings are fetched, so a first load of the file does not hold up a thread
    // reporting the window's size.
    std::lock_guard lock(mutex_);
    if (windowSize_) fallback = *windowSize_;
  }
  DeviceDisplayMetrics metrics;
  metrics.xdpi = settings.xdpi;
  metrics.ydpi = settings.ydpi;
  // Width and height fall back separately: with only widthPixels set to 1080 and an 800×600
  // window, the result is 1080×600.
  metrics.widthPixels = settings.widthPixels.value_or(fallback.first);
  metrics.heightPixels = settings.heightPixels.value_or(fallback.second);
  return metrics;
}

bool SystemServicesDesktop::IsGooglePlayServicesAvailable() { return DeviceSettings::Current().googleServicesAvailable; }

std::string SystemServicesDesktop::GetDeviceIsoCountry() {
  const DeviceSettings settings = DeviceSettings::Current();
  // An explicit country wins over the locale's and is returned without conversion.
  if (settings.isoCountry) return *settings.isoCountry;
  const std::optional<DeviceLocale> locale = GetDefaultLocale();
  return locale ? Alpha3(locale->country) : std::string();
}

std::string SystemServicesDesktop::GetSystemProperty(std::string_view key) {
  const DeviceSettings settings = DeviceSettings::Current();
  const auto it = settings.systemProperties.find(std::string(key));
  return it != settings.systemProperties.end() ? it->second : std::string();
}

void SystemServicesDesktop::OpenWifiSettings() {
  Debug::Log("SystemServices: the desktop has no Wi-Fi settings screen; a device would start " +
             std::string(DeviceIntent::kActionWifiSettings) + " here");
}

void SystemServicesDesktop::SetWindowSize(int widthPixels, int heightPixels) {
  std::lock_guard lock(mutex_);
  // Both sides must be positive; a size such as 0×600 forgets the stored one, so GetDisplayMetrics
  // goes back to the defaults.
  if (widthPixels > 0 && heightPixels > 0) {
    windowSize_ = std::make_pair(widthPixels, heightPixels);
  } else {
    windowSize_.reset();
  }
}

void SystemServicesDesktop::ClearWindowSize() {
  std::lock_guard lock(mutex_);
  windowSize_.reset();
}

}  // namespace engine
