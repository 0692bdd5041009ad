#pragma once
// Attribution: starts the attribution SDK with the local configuration's app id and
// developer key, and turns its conversion data into the user properties "ad_network" (the
// media source, "organic" or "unknown") and "campaign", the media source also kept under
// "LumaSDK_ad_source". When no conversion data arrives within 10 s of real time the
// attribution counts as failed. ReceivedConversionData is raised for every answer, so a late
// answer after the time-out raises it again. On the SDK's child object "AppsFlyerProvider",
// the object the SDK's callbacks are addressed to.
//
// The developer key is a secret of the publisher's account: it is passed on, never logged.
// Main thread only.
#include <map>
#include <string>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/platform/native/native_message_receiver.h"

namespace Tarnwell::HyperCasual {

class AppsFlyerProvider final : public engine::NativeMessageReceiver {
 public:
  static constexpr const char* kObjectName = "AppsFlyerProvider";
  static constexpr const char* kAdSourceKey = "LumaSDK_ad_source";
  static constexpr float kConversionTimeoutSeconds = 10.0f;

  AppsFlyerProvider();

  void Initialize(const std::string& appId, const std::string& devKey);
  bool HasConversionData() const { return hasConversionData_; }
  engine::Event<> ReceivedConversionData;

  static std::string GetAppsFlyerId();
  static void SetAdditionalData(const std::map<std::string, std::string>& data);

  void onConversionDataSuccess(const std::string& conversionData);
  void onConversionDataFail(const std::string& error);
  void onAppOpenAttribution(const std::string& attributionData);
  void onAppOpenAttributionFailure(const std::string& error);
  void onInviteLinkGenerated(const std::string& link);
  void onInviteLinkGeneratedFailure(const std::string& error);
  void onOpenStoreLinkGenerated(const std::string& link);

  // The callback's JSON object as texts (non-text members in their JSON form); empty when the
  // text is not a JSON object.
  static std::map<std::string, std::string> CallbackStringToDictionary(const std::string& text);

 private:
  engine::Routine ConversionTimeout();

  bool hasConversionData_ = false;
};

}  // namespace Tarnwell::HyperCasual
