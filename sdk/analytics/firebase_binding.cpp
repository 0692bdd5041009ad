/*
 * Forwards events, user properties and consent to the native analytics plug-in through
 * NativePlugins::Call. Logging, properties and consent first ask AndroidUtils::IsHmsOnly and
 * return before touching a preference or the plug-in. The three ways to log an event meet in
 * SendToPlugin, while the app instance id is requested here and read back from FirebaseManager
 * once it has arrived.
 */
#include "sdk/analytics/firebase_binding.h"

#include <optional>

#include "engine/platform/native/native_bundle.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/platform/player_prefs.h"
#include "plugins/api/native_firebase_analytics.h"
#include "sdk/analytics/android_utils.h"
#include "sdk/remote_config/firebase_manager.h"

namespace Tarnwell::HyperCasual {
namespace {

using plugins::INativeFirebaseAnalytics;

// An empty optional tells the plug-in there is no Bundle, which differs from a Bundle with no
// entries, so callers without parameters pass std::nullopt.
void SendToPlugin(const std::string& eventName, const std::optional<engine::NativeBundle>& bundle) {
  engine::NativePlugins::Call<INativeFirebaseAnalytics>(
      "logEvent", [&](INativeFirebaseAnalytics& analytics) { analytics.logEvent(eventName, bundle); });
}

}  // namespace

void FirebaseBinding::LogEvent(const std::string& eventName) {
  if (AndroidUtils::IsHmsOnly()) return;
  SendToPlugin(eventName, std::nullopt);
}

void FirebaseBinding::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
  if (AndroidUtils::IsHmsOnly()) return;
  SendToPlugin(eventName, AndroidUtils::CreateAndroidBundleFromDictionary(parameters));
}

void FirebaseBinding::LogEventOnce(const std::string& eventName) {
  if (AndroidUtils::IsHmsOnly()) return;
  const std::string key = TrackedKey(eventName);
  // A missing preference reads as 0, so the first call goes on. For "level_1" the key is
  // "event_level_1_tracked"; the first call stores 1 and sends, and a second one stops here.
  if (engine::PlayerPrefs::GetInt(key, 0) != 0) return;
  engine::PlayerPrefs::SetInt(key, 1);
  SendToPlugin(eventName, std::nullopt);
}

void FirebaseBinding::SetProperty(const std::string& propertyName, const std::string& propertyValue) {
  if (AndroidUtils::IsHmsOnly()) return;
  engine::NativePlugins::Call<INativeFirebaseAnalytics>("setUserProperty", [&](INativeFirebaseAnalytics& analytics) {
    analytics.setUserProperty(propertyName, propertyValue);
  });
}

void FirebaseBinding::SetConsent(bool hasConsent) {
  if (AndroidUtils::IsHmsOnly()) return;
  engine::NativePlugins::Call<INativeFirebaseAnalytics>(
      "setConsent", [&](INativeFirebaseAnalytics& analytics) { analytics.setConsent(hasConsent); });
}

void FirebaseBinding::RequestAppInstanceId() {
  engine::NativePlugins::Call<INativeFirebaseAnalytics>(
      "getAppInstanceId", [](INativeFirebaseAnalytics& analytics) { analytics.getAppInstanceId(); });
}

void FirebaseBinding::RequestFirebaseInstallationAuthToken() {
  engine::NativePlugins::Call<INativeFirebaseAnalytics>(
      "getFirebaseInstallationAuthToken",
      [](INativeFirebaseAnalytics& analytics) { analytics.getFirebaseInstallationAuthToken(); });
}

std::string FirebaseBinding::GetAppInstanceId() { return FirebaseManager::AppInstanceId; }

}  // namespace Tarnwell::HyperCasual
