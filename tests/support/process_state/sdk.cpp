// The SDK's part of the process reset: no rewarded listener, no remembered device facts.
#include "sdk/analytics/android_utils.h"
#include "sdk/luma_sdk.h"
#include "tests/support/process_state.h"

namespace {

const testsupport::ProcessState::Part kSdk{[] {
  Tarnwell::HyperCasual::LumaSDK::SetRewardedListener({});
  Tarnwell::HyperCasual::AndroidUtils::ResetCachedDeviceFacts();
}};

}  // namespace
