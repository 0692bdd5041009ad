// The layers above the engine take part in the test world's reset: a new world sees no
// rewarded listener, nothing recorded by the stand-ins and haptics switched on.
#include <gtest/gtest.h>

#include <optional>

#include "plugins/firebase/firebase_analytics.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "sdk/luma_sdk.h"
#include "sdk/rewarded_outcome.h"
#include "tests/support/test_world.h"

namespace {

using Tarnwell::HyperCasual::LumaSDK;
using Tarnwell::HyperCasual::RewardedOutcome;

TEST(TestWorldReset, ANewWorldForgetsTheRewardedListenerAndWhatTheStandInsRecorded) {
  int rewards = 0;
  {
    // The event goes to the analytics file too: keep it in a folder of the test's own.
    testsupport::TestWorld world({.dataDirectory = true});
    LumaSDK::SetRewardedListener({.onSuccess = [&rewards] { ++rewards; }});
    plugins::FirebaseAnalytics::Shared()->logEvent("level_start", std::nullopt);
    plugins::MMVibrationManager::Haptic(plugins::HapticTypes::Success);
    plugins::MMVibrationManager::SetHapticsActive(false);
    LumaSDK::ReportRewardedOutcome(RewardedOutcome::Success);
    ASSERT_EQ(rewards, 1);
  }
  testsupport::TestWorld world;
  LumaSDK::ReportRewardedOutcome(RewardedOutcome::Success);
  EXPECT_EQ(rewards, 1) << "the last test's listener was called";
  EXPECT_TRUE(plugins::FirebaseAnalytics::Shared()->RecordedEvents().empty());
  EXPECT_TRUE(plugins::MMVibrationManager::RecordedPulses().empty());
  EXPECT_TRUE(plugins::MMVibrationManager::HapticsActive());
}

}  // namespace
