/*
 * Starts the attribution SDK and turns its text callbacks into user properties, a stored ad source
 * and one event. The constructor ties each callback name to a method, and Initialize starts the
 * SDK and a timer. Success, failure or the timer running out sets hasConversionData_ and raises
 * ReceivedConversionData. LumaSDK may hold back its ad start until that event, so each of these
 * outcomes has to raise it.
 */
#include "sdk/attribution/apps_flyer_provider.h"

#include "engine/core/debug.h"
#include "engine/platform/json_reader.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/platform/player_prefs.h"
#include "plugins/api/apps_flyer_sdk.h"
#include "sdk/analytics/firebase_binding.h"

namespace Tarnwell::HyperCasual {
namespace {

using plugins::IAppsFlyerSdk;

}  // namespace

AppsFlyerProvider::AppsFlyerProvider() {
  // The texts are the names the callbacks arrive under, so they must match the native side
  // exactly; a renamed C++ method still needs its old text here.
  Register("onConversionDataSuccess", *this, &AppsFlyerProvider::onConversionDataSuccess);
  Register("onConversionDataFail", *this, &AppsFlyerProvider::onConversionDataFail);
  Register("onAppOpenAttribution", *this, &AppsFlyerProvider::onAppOpenAttribution);
  Register("onAppOpenAttributionFailure", *this, &AppsFlyerProvider::onAppOpenAttributionFailure);
  Register("onInviteLinkGenerated", *this, &AppsFlyerProvider::onInviteLinkGenerated);
  Register("onInviteLinkGeneratedFailure", *this, &AppsFlyerProvider::onInviteLinkGeneratedFailure);
  Register("onOpenStoreLinkGenerated", *this, &AppsFlyerProvider::onOpenStoreLinkGenerated);
}

void AppsFlyerProvider::Initialize(const std::string& appId, const std::string& devKey) {
  engine::Debug::Log("START APPS FLYER INITIALIZE ");
  engine::NativePlugins::Call<IAppsFlyerSdk>(
      "initSDK", [&](IAppsFlyerSdk& sdk) { sdk.initSDK(devKey, appId, kObjectName); });
  // The id is empty until the plug-in has answered, and then no customer id is set. When there is
  // one, it goes in between initSDK and startSDK, so the SDK already knows it when it starts.
  const std::string instanceId = FirebaseBinding::GetAppInstanceId();
  if (!instanceId.empty()) {
    engine::NativePlugins::Call<IAppsFlyerSdk>("setCustomerUserId",
                                               [&](IAppsFlyerSdk& sdk) { sdk.setCustomerUserId(instanceId); });
  }
  engine::NativePlugins::Call<IAppsFlyerSdk>("startSDK", [](IAppsFlyerSdk& sdk) { sdk.startSDK(); });
  StartCoroutine(ConversionTimeout());
  // Uninstall tracking needs a push token; this build has no push-messaging service to give one.
  engine::Debug::Log("END APPS FLYER INITIALIZE ");
}

engine::Routine AppsFlyerProvider::ConversionTimeout() {
  co_await engine::WaitForSecondsRealtime{kConversionTimeoutSeconds};
  // Either outcome sets the flag: an answer after 3 s leaves nothing to do here at 10 s, while
  // silence is handled as a failure, so waiting listeners are released.
  if (!hasConversionData_) onConversionDataFail("timeout");
}

std::string AppsFlyerProvider::GetAppsFlyerId() {
  return engine::NativePlugins::Call<IAppsFlyerSdk>("getAppsFlyerId",
                                                    [](IAppsFlyerSdk& sdk) { return sdk.getAppsFlyerId(); });
}

void AppsFlyerProvider::SetAdditionalData(const std::map<std::string, std::string>& data) {
  engine::NativePlugins::Call<IAppsFlyerSdk>("setAdditionalData",
                                             [&](IAppsFlyerSdk& sdk) { sdk.setAdditionalData(data); });
}

std::map<std::string, std::string> AppsFlyerProvider::CallbackStringToDictionary(const std::string& text) {
  std::map<std::string, std::string> values;
  const auto read = engine::JsonReader::Parse(text);
  if (!read.ok() || !read.document->is_object()) return values;
  for (const auto& [key, value] : read.document->items()) {
    // Text is taken without its quotes, other values as compact JSON: 12 becomes "12" and null
    // becomes "null". The replace handler swaps invalid UTF-8 for a replacement character, where
    // dump would by default throw.
    values[key] = value.is_string() ? value.get<std::string>()
                                    : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return values;
}

void AppsFlyerProvider::onConversionDataSuccess(const std::string& conversionData) {
  const std::map<std::string, std::string> data = CallbackStringToDictionary(conversionData);
  // Without "af_status" neither the property nor the stored source changes. "Non-organic" with the
  // media source "net_a" gives "net_a"; "Non-organic" without a source, like any other status,
  // gives "organic".
  if (const auto status = data.find("af_status"); status != data.end()) {
    const auto source = data.find("media_source");
    if (status->second == "Non-organic" && source != data.end()) {
      FirebaseBinding::SetProperty("ad_network", source->second);
      engine::PlayerPrefs::SetString(kAdSourceKey, source->second);
    } else {
      FirebaseBinding::SetProperty("ad_network", "organic");
      engine::PlayerPrefs::SetString(kAdSourceKey, "organic");
    }
  }
  if (const auto campaign = data.find("campaign"); campaign != data.end()) {
    FirebaseBinding::SetProperty("campaign", campaign->second);
  }
  // Set before the event, so a listener that asks HasConversionData gets true.
  hasConversionData_ = true;
  ReceivedConversionData.Invoke();
}

// Also the time-out's path. A source stored under kAdSourceKey by an earlier success stays as it
// was.
void AppsFlyerProvider::onConversionDataFail(const std::string&) {
  FirebaseBinding::SetProperty("ad_network", "unknown");
  hasConversionData_ = true;
  ReceivedConversionData.Invoke();
}

void AppsFlyerProvider::onAppOpenAttribution(const std::string& attributionData) {
  engine::Debug::Log("onAppOpenAttribution: " + attributionData);
  CallbackStringToDictionary(attributionData);
}

void AppsFlyerProvider::onAppOpenAttributionFailure(const std::string& error) {
  engine::Debug::Log("onAppOpenAttributionFailure: " + error);
}

void AppsFlyerProvider::onInviteLinkGenerated(const std::string& link) {
  engine::Debug::Log("onInviteLinkGenerated: " + link);
}

void AppsFlyerProvider::onInviteLinkGeneratedFailure(const std::string& error) {
  engine::Debug::Log("onInviteLinkGeneratedFailure: " + error);
}

void AppsFlyerProvider::onOpenStoreLinkGenerated(const std::string& link) {
  engine::Debug::Log("onOpenStoreLinkGenerated: " + link);
}

}  // namespace Tarnwell::HyperCasual
