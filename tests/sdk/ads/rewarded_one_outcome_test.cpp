/*
 * Replays orders of mediation callbacks against the real provider and checks that the game hears
 * of one outcome at most. Each case starts the SDK, opens one rewarded request, plays its step
 * text character by character and then lets enough time pass for a pending ending to settle.
 * Closing an ad does not end the request at once: a short wait leaves room for a late reward, and
 * a display failure within that wait still turns the result into a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "sdk/ads/app_lovin_provider.h"
#include "tests/sdk/ads/ads_test_world.h"
#include "tests/sdk/ads/scripted_max.h"

namespace adstest {
namespace {

using Tarnwell::HyperCasual::LumaSDK;

// One rewarded request through the whole chain (game listener ← facade ← mechanism ← provider
// ← mediation SDK), with the SDK's callbacks in the order the step text gives:
//   D displayed, R reward, H hidden, F failed to display, w a tenth of a second of real time,
//   P the application paused and resumed, X the SDK object destroyed.
struct OutcomeCase {
  const char* name;
  const char* steps;
  std::vector<std::string> outcomes;
};

class RewardedOneOutcomeTest : public AdsTest, public ::testing::WithParamInterface<OutcomeCase> {
 protected:
  // Registered before Start runs, so the provider finds the scripted SDK when it comes up.
  RewardedOneOutcomeTest() { engine::NativePlugins::Register<plugins::IMaxSdk>(max); }

  std::shared_ptr<ScriptedMax> max = std::make_shared<ScriptedMax>();
};

TEST_P(RewardedOneOutcomeTest, EndsWithExactlyOneOutcomeAndPaysAtMostOnce) {
  Start({{"applovin_video_id", "video1"}}, false);
  // Has to come before the request, which is expected to reach the SDK as a show call.
  max->Initialized();
  std::vector<std::string> outcomes;
  LumaSDK::SetRewardedListener({.onSuccess = [&] { outcomes.push_back("success"); },
                                .onFail = [&] { outcomes.push_back("fail"); },
                                .onCanceled = [&] { outcomes.push_back("cancel"); }});
  LumaSDK::ShowRewarded("default");
  ASSERT_EQ(max->calls.back(), "ShowRewardedAd video1 default");
  // The reference stays valid after step X, because the fixture owns the scripted SDK through its
  // own shared_ptr.
  plugins::MaxRewardedCallbacks& video = max->callbacks.Rewarded;
  for (const char step : std::string(GetParam().steps)) {
    switch (step) {
      case 'D':
        video.OnAdDisplayedEvent.Invoke("video1", {});
        break;
      case 'R':
        video.OnAdReceivedRewardEvent.Invoke("video1", {}, {});
        break;
      case 'H':
        video.OnAdHiddenEvent.Invoke("video1", {});
        break;
      case 'F':
        video.OnAdDisplayFailedEvent.Invoke("video1", {}, {});
        break;
      case 'w':
        world.Seconds(0.1);
        break;
      case 'P':
        LumaSDK::Instance()->OnApplicationPause(true);
        world.Seconds(2.0);
        LumaSDK::Instance()->OnApplicationPause(false);
        break;
      case 'X':
        engine::DestroyImmediate(world.scene().Find(LumaSDK::kObjectName));
        break;
      default:
        // A mistyped step fails the case and leaves the test body, where ignoring it could let the
        // case pass untested.
        FAIL() << "unknown step " << step;
    }
  }
  // Longer than the ending wait, so an outcome still pending is delivered, and a second one would
  // show up in the list.
  world.Seconds(3.0);
  EXPECT_EQ(outcomes, GetParam().outcomes);
}

// The wait lies between 0.3 and 0.6 seconds: a reward after three w steps still pays, while after
// six the request has ended as a cancel. A display failure overrides an earlier reward until the
// wait is over (DRF, DRHF), but cannot change a success already reported. Once the SDK object is
// destroyed, no outcome is reported.
INSTANTIATE_TEST_SUITE_P(
    Orders, RewardedOneOutcomeTest,
    ::testing::Values(
        OutcomeCase{"WatchedToTheEnd", "DRH", {"success"}},
        OutcomeCase{"RewardArrivesWithinTheEndingWait", "DHwwwR", {"success"}},
        OutcomeCase{"RewardArrivesAfterTheEndingWait", "DHwwwwwwR", {"cancel"}},
        OutcomeCase{"ClosedEarly", "DH", {"cancel"}},
        OutcomeCase{"ClosedTwice", "DRHH", {"success"}},
        OutcomeCase{"ClosedTwiceAcrossTheWait", "DRHwwwwwwH", {"success"}},
        OutcomeCase{"FailedToDisplay", "F", {"fail"}},
        OutcomeCase{"DisplayFailureAfterTheReward", "DRF", {"fail"}},
        OutcomeCase{"DisplayFailureAfterTheEnding", "DRHwwwwwwF", {"success"}},
        OutcomeCase{"DisplayFailureWithinTheEndingWait", "DRHF", {"fail"}},
        OutcomeCase{"PausedMidAd", "DPRH", {"success"}},
        OutcomeCase{"PausedAfterClosing", "DHP", {"cancel"}},
        OutcomeCase{"CallbacksAfterTheSdkIsGone", "DXRH", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adstest
