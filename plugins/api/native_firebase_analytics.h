#pragma once
// The publisher's analytics plug-in. Every method is static on the Java side; the answers of
// the two get… calls come back later as messages to the object "FirebaseManager"
// (AppInstanceIdReceived, FirebaseInstallationAuthTokenReceived), never as return values.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/native/native_bundle.h"

namespace plugins {

class INativeFirebaseAnalytics {
 public:
  static constexpr std::string_view kClassName = "com.tarnwell.sdk.firebase.core.Analytics";
  static constexpr std::string_view kReceiverObject = "FirebaseManager";

  virtual ~INativeFirebaseAnalytics() = default;

  // Without parameters the Java side gets no Bundle at all, which differs from an empty one.
  virtual void logEvent(const std::string& name, const std::optional<engine::NativeBundle>& parameters) = 0;
  virtual void setConsent(bool hasConsent) = 0;
  virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void getAppInstanceId() = 0;
  virtual void getFirebaseInstallationAuthToken() = 0;
};

}  // namespace plugins
