// The SDK's part of the process reset: no SDK started or destroyed, no rewarded listener, no remembered device facts, no local configuration,
// no remote-configuration flags or subscribers, no Firebase ids.
#include "sdk/ads/ads_provider_factory.h"
#include "sdk/analytics/android_utils.h"
#include "sdk/luma_sdk.h"
#include "sdk/luma_sdk_configuration.h"
#include "sdk/remote_config/firebase_manager.h"
#include "sdk/remote_config/firebase_remote_config.h"
#include "tests/support/process_state.h"

namespace {

const testsupport::ProcessState::Part kSdk{[] {
  Tarnwell::HyperCasual::LumaSDK::SetRewardedListener({});
  Tarnwell::HyperCasual::LumaSDK::ResetStaticStateForTests();
  Tarnwell::HyperCasual::AdsProviderFactory::SetFactory({});
  Tarnwell::HyperCasual::AndroidUtils::ResetCachedDeviceFacts();
  Tarnwell::HyperCasual::FirebaseRemoteConfig::ResetStaticState();
  Tarnwell::HyperCasual::LumaSDKConfiguration::SetCurrent({});
  Tarnwell::HyperCasual::LumaSDKConfiguration::UsePackagedText(std::nullopt);
  Tarnwell::HyperCasual::FirebaseManager::AppInstanceId.clear();
  Tarnwell::HyperCasual::FirebaseManager::FirebaseInstallationAuthToken.clear();
  Tarnwell::HyperCasual::FirebaseManager::FirebaseAuthTokenReceived.Clear();
}};

}  // namespace
