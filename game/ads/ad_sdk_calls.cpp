/*
 * Forwards each call unchanged to a static function of LumaSDK, apart from the value lookup, which
 * goes to FirebaseRemoteConfig. The class holds no state, so a subclass can override a single call
 * and leave the others going to the SDK, and instances can be swapped freely.
 */
#include "game/ads/ad_sdk_calls.h"

#include "sdk/luma_sdk.h"
#include "sdk/remote_config/firebase_remote_config.h"

namespace marudo {

using Tarnwell::HyperCasual::FirebaseRemoteConfig;
using Tarnwell::HyperCasual::LumaSDK;

void AdSdkCalls::StartLumaSDK() { LumaSDK::StartLumaSDK(); }
bool AdSdkCalls::InitializationComplete() { return LumaSDK::InitializationComplete(); }
void AdSdkCalls::ShowBanner() { LumaSDK::ShowBanner(); }
void AdSdkCalls::ShowInterstitial(const std::string& placement) { LumaSDK::ShowInterstitial(placement); }
void AdSdkCalls::ShowRewarded(const std::string& placement) { LumaSDK::ShowRewarded(placement); }
void AdSdkCalls::SendEvent(const std::string& name) { LumaSDK::SendEvent(name); }
void AdSdkCalls::SendEvent(const std::string& name, const Tarnwell::HyperCasual::AnalyticsParameters& parameters) {
  LumaSDK::SendEvent(name, parameters);
}
std::string AdSdkCalls::GetValueForKey(const std::string& key) { return FirebaseRemoteConfig::GetValueForKey(key); }

}  // namespace marudo
