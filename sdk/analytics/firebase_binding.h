#pragma once
// The analytics bridge: events, user properties and consent go to the native analytics
// plug-in ("com.tarnwell.sdk.firebase.core.Analytics", all calls static there). On a device
// without Google services (AndroidUtils::IsHmsOnly) every call here does nothing at all.
// With no plug-in registered the engine logs its missing-plug-in error and nothing is sent.
//
// Main thread only.
#include <string>

#include "sdk/analytics/analytics_parameter.h"

namespace Tarnwell::HyperCasual {

class FirebaseBinding {
 public:
  // Without parameters the plug-in gets no Bundle at all.
  static void LogEvent(const std::string& eventName);
  // The parameters go as a Bundle (AndroidUtils::CreateAndroidBundleFromDictionary), even
  // when none of them survives the conversion.
  static void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters);
  // Once per installation: the preference "event_" + name + "_tracked" (1 once sent) keeps
  // the event from being logged again, in this run or any later one.
  static void LogEventOnce(const std::string& eventName);
  static void SetProperty(const std::string& propertyName, const std::string& propertyValue);
  static void SetConsent(bool hasConsent);
  // The answers arrive later on "FirebaseManager" (AppInstanceIdReceived,
  // FirebaseInstallationAuthTokenReceived).
  static void RequestAppInstanceId();
  static void RequestFirebaseInstallationAuthToken();
  // Empty until the plug-in has answered RequestAppInstanceId.
  static std::string GetAppInstanceId();

  static std::string TrackedKey(const std::string& eventName) { return "event_" + eventName + "_tracked"; }
};

}  // namespace Tarnwell::HyperCasual
