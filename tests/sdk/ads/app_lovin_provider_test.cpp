/*
 * Runs the real AppLovin provider over a scripted MAX SDK and checks the calls it makes and the
 * events it raises. StartProvider starts the SDK with ad unit ids and without a scripted provider,
 * so the factory makes the real one. The test then raises Initialized and the ad callbacks by hand
 * and reads the scripted SDK's call list, the provider's flags and the analytics lines. Retries
 * and the wait after a video depend on real time, so those tests move the world's clock and
 * compare moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "plugins/api/max_sdk.h"
#include "plugins/mediation/audience_network_ad_settings.h"
#include "sdk/ads/app_lovin_provider.h"
#include "sdk/analytics/ad_impression_tracker.h"
#include "tests/sdk/ads/ads_test_world.h"
#include "tests/sdk/ads/scripted_max.h"

namespace adstest {
namespace {

using Tarnwell::HyperCasual::AppLovinProvider;
using Tarnwell::HyperCasual::LumaSDK;

class AppLovinProviderTest : public AdsTest {
 protected:
  // Registered while the fixture is built, so the provider finds the scripted SDK when
  // StartProvider brings it up.
  AppLovinProviderTest() { engine::NativePlugins::Register<plugins::IMaxSdk>(max); }

  // A test's own entries win over these ids, since emplace does not replace. The cast shows that
  // the provider made is the real one.
  AppLovinProvider& StartProvider(std::map<std::string, std::string> local = {}) {
    local.emplace("AppLovin_id", "key1");
    local.emplace("applovin_video_id", "video1");
    local.emplace("applovin_interstitial_id", "inter1");
    local.emplace("applovin_banner_id", "banner1");
    Start(local, false);
    auto* made = dynamic_cast<AppLovinProvider*>(LumaSDK::Instance()->adsProvider());
    EXPECT_NE(made, nullptr) << "the factory makes the mediation provider";
    return *made;
  }

  std::shared_ptr<ScriptedMax> max = std::make_shared<ScriptedMax>();
};

TEST_F(AppLovinProviderTest, StartsTheSdkWithKeyConsentAndUserIdAndLogsBothEnds) {
  AppLovinProvider& provider = StartProvider();
  // The order matters: consent, the do-not-sell choice, the user id and the key are all handed
  // over before InitializeSdk. The consent value comes from the granted consent double.
  EXPECT_EQ(max->calls, (std::vector<std::string>{"SetHasUserConsent true", "SetDoNotSell false", "SetUserId",
                                                  "SetSdkKey key1", "InitializeSdk"}));
  EXPECT_TRUE(provider.consent);
  EXPECT_EQ(plugins::AudienceNetworkAdSettings::Shared()->RecordedCalls(),
            std::vector<std::string>{"setDataProcessingOptions [] 0 0"});
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "START Init AppLovin"));
  // The text is matched exactly as the provider spells it.
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "END Init AppLivin"));
  EXPECT_FALSE(provider.IsVideoAvailable("default")) << "nothing is ready before the SDK says it started";
  EXPECT_STREQ(AppLovinProvider::AdMediationName, "AppLovinMAX");
}

TEST_F(AppLovinProviderTest, OnceStartedItLoadsAVideoAnInterstitialAndCreatesTheBanner) {
  StartProvider();
  // Drops the start-up calls, so the list holds only what the Initialized callback sets off.
  max->calls.clear();
  max->Initialized();
  EXPECT_EQ(max->calls, (std::vector<std::string>{"LoadRewardedAd video1", "LoadInterstitial inter1", "CreateBanner banner1"}));
}

TEST_F(AppLovinProviderTest, FailedRewardedLoadsAreRetriedAfterGrowingDelaysOfRealTime) {
  StartProvider();
  max->Initialized();
  std::vector<double> delays;
  for (int failure = 0; failure < 4; ++failure) {
    const double failedAt = engine::Time::realtimeSinceStartupAsDouble();
    const std::size_t loadsBefore = max->rewardedLoads.size();
    max->callbacks.Rewarded.OnAdLoadFailedEvent.Invoke("video1", {});
    // Real time runs on while the game is paused under an ad.
    engine::Time::SetTimeScale(0.0f);
    // Steps frame by frame until a new load is recorded. The 10 s limit ends the loop if no retry
    // comes, and the assertion below then fails instead of the test hanging.
    while (max->rewardedLoads.size() == loadsBefore && engine::Time::realtimeSinceStartupAsDouble() - failedAt < 10.0) {
      world.Frame();
    }
    ASSERT_GT(max->rewardedLoads.size(), loadsBefore);
    delays.push_back(max->rewardedLoads.back() - failedAt);
  }
  // The delay is 2 to the power of half the attempt number: attempt 1 gives 1.41 s, attempt 2
  // gives 2 s, attempt 3 gives 2.83 s and attempt 4 gives 4 s.
  const double expected[] = {1.41, 2.0, 2.83, 4.0};
  // A retry can start only on a frame, so it may be up to 1/60 s late; the further 0.01 covers the
  // rounded figures.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(delays[i], expected[i], 1.0 / 60.0 + 0.01) << "retry " << i + 1;
  max->callbacks.Rewarded.OnAdLoadedEvent.Invoke("video1", {});
  // A successful load sets the attempt count back to 0, so the next failure starts again from the
  // shortest delay. The -1 stands for a missing provider and fails the check.
  EXPECT_EQ(LumaSDK::Instance()->adsProvider() ? dynamic_cast<AppLovinProvider*>(LumaSDK::Instance()->adsProvider())->retryAttempt : -1.0f, 0.0f);
}

// One order of reward and hide callbacks, with the single ending the provider should report for
// it.
struct EndingCase {
  const char* name;
  bool rewardBeforeHidden;
  double rewardAfterHiddenSeconds;  // negative: no reward after hidden
  const char* ending;
};

class AppLovinEndingWaitTest : public AppLovinProviderTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AppLovinEndingWaitTest, DecidesSuccessOrCancelHalfASecondAfterTheVideoHides) {
  AppLovinProvider& provider = StartProvider();
  max->Initialized();
  std::vector<std::string> endings;
  double endedAt = -1.0;
  // Both endings go into one list with the time of the latest, so a second or a wrong ending would
  // show as well as a late one.
  provider.VideoSuccessEvent.Add([&] { endings.push_back("success"); endedAt = engine::Time::realtimeSinceStartupAsDouble(); });
  provider.VideoCaneceledEvent.Add([&] { endings.push_back("cancel"); endedAt = engine::Time::realtimeSinceStartupAsDouble(); });
  provider.ShowVideo("default");
  ASSERT_TRUE(provider.IsVideoShowed());
  if (GetParam().rewardBeforeHidden) max->callbacks.Rewarded.OnAdReceivedRewardEvent.Invoke("video1", {}, {});
  const double hiddenAt = engine::Time::realtimeSinceStartupAsDouble();
  const int loadsBefore = max->Count("LoadRewardedAd video1");
  max->callbacks.Rewarded.OnAdHiddenEvent.Invoke("video1", {});
  EXPECT_FALSE(provider.IsVideoShowed());
  EXPECT_EQ(max->Count("LoadRewardedAd video1"), loadsBefore + 1) << "the next video loads at once";
  if (GetParam().rewardAfterHiddenSeconds >= 0.0) {
    // 0.3 s falls inside the half-second wait, so this reward still counts.
    world.Seconds(GetParam().rewardAfterHiddenSeconds);
    max->callbacks.Rewarded.OnAdReceivedRewardEvent.Invoke("video1", {}, {});
  }
  // Twice the wait, long enough for a stray second ending to turn up.
  world.Seconds(1.0);
  EXPECT_EQ(endings, std::vector<std::string>{GetParam().ending});
  // The half second runs from the hide in every case: a reward that came earlier or during the
  // wait does not bring the ending forward.
  EXPECT_NEAR(endedAt - hiddenAt, 0.5, 1.0 / 60.0 + 0.001);
  // The flag is cleared with the ending, so this video's reward cannot count for the next one.
  EXPECT_FALSE(provider.wasRewarded);
}

INSTANTIATE_TEST_SUITE_P(Orders, AppLovinEndingWaitTest,
                         ::testing::Values(EndingCase{"RewardedThenHidden", true, -1.0, "success"},
                                           EndingCase{"RewardWithinTheWait", false, 0.3, "success"},
                                           EndingCase{"ClosedBeforeTheReward", false, -1.0, "cancel"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppLovinProviderTest, ManualCachingWaitsForTheFirstLoadOnlyAndThenCachesAfterEveryAd) {
  AppLovinProvider& provider = StartProvider({{"manual_interstitial_caching", "TRUE"}});
  EXPECT_FALSE(provider.autoInterstitialCaching);
  max->Initialized();
  // In manual mode the start of the SDK loads no interstitial; the first load waits for
  // StartCachingInterstitial.
  EXPECT_EQ(max->Count("LoadInterstitial inter1"), 0);
  LumaSDK::StartCachingInterstitial();
  EXPECT_EQ(max->Count("LoadInterstitial inter1"), 1);
  provider.ShowAdWithLocation("default");
  EXPECT_TRUE(provider.isAdShow);
  max->callbacks.Interstitial.OnAdHiddenEvent.Invoke("inter1", {});
  EXPECT_FALSE(provider.isAdShow);
  EXPECT_EQ(max->Count("LoadInterstitial inter1"), 2) << "after an ad the next one is cached in either mode";
  // A display that fails also uses up the ad, so it leads to a load just as a hide does, and the
  // count goes from 2 to 3.
  max->callbacks.Interstitial.OnAdDisplayFailedEvent.Invoke("inter1", {}, {});
  EXPECT_EQ(max->Count("LoadInterstitial inter1"), 3);
}

TEST_F(AppLovinProviderTest, AutomaticCachingIgnoresStartCaching) {
  StartProvider();
  max->Initialized();
  LumaSDK::StartCachingInterstitial();
  // The one load is the automatic one from Initialized; the explicit request adds none.
  EXPECT_EQ(max->Count("LoadInterstitial inter1"), 1);
}

TEST_F(AppLovinProviderTest, ShowingAnInterstitialThatIsNotReadyDoesNothingAtAll) {
  AppLovinProvider& provider = StartProvider();
  max->Initialized();
  max->interstitialReady = false;
  max->calls.clear();
  // Counts display and failure events together, so 0 means that listeners hear of neither.
  int events = 0;
  provider.InterstitialDisplayEvent.Add([&](const std::string&) { ++events; });
  provider.AdFailEvent.Add([&] { ++events; });
  provider.ShowAdWithLocation("default");
  world.Frames(2);
  EXPECT_TRUE(max->calls.empty());
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(provider.isAdShow);
}

// lifetimeAfter is the revenue the tracker should hold after payments of 0.25 and 0.5: 0.75 when
// it is fed, 0 when it is switched off.
struct RevenueCase {
  const char* name;
  const char* disable;
  double lifetimeAfter;
};

class AppLovinRevenueTest : public AppLovinProviderTest, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(AppLovinRevenueTest, EveryPaidImpressionIsLoggedAndFeedsTheTrackerUnlessSwitchedOff) {
  AppLovinProvider& provider = StartProvider({{AppLovinProvider::kDisableImpressionDataKey, GetParam().disable}});
  max->Initialized();
  plugins::MaxAdInfo info{.adUnitIdentifier = "inter1", .networkName = "Unity Ads", .placement = "default", .revenue = 0.25};
  max->callbacks.Interstitial.OnAdRevenuePaidEvent.Invoke("inter1", info);
  info.revenue = 0.5;
  // The info still names inter1, yet the expected line says banner1: the logged unit comes from
  // the callback's first argument and not from the info.
  max->callbacks.Banner.OnAdRevenuePaidEvent.Invoke("banner1", info);
  ASSERT_NE(provider.impressionTracker(), nullptr);
  EXPECT_DOUBLE_EQ(provider.impressionTracker()->lifetimeRevenue(), GetParam().lifetimeAfter);
  std::vector<std::string> impressions;
  for (const std::string& line : AnalyticsLines()) {
    if (line.find("\"ad_impression\"") != std::string::npos) impressions.push_back(line);
  }
  // The same two lines are expected in each case, since the switch stops the tracker and not the
  // logging.
  EXPECT_EQ(impressions,
            (std::vector<std::string>{
                R"({"event":"ad_impression","params":{"ad_platform":"appLovinMAX","ad_source":"Unity Ads","ad_format":"default","ad_unit_name":"inter1","currency":"USD","value":0.25}})",
                R"({"event":"ad_impression","params":{"ad_platform":"appLovinMAX","ad_source":"Unity Ads","ad_format":"default","ad_unit_name":"banner1","currency":"USD","value":0.5}})"}));
}

// Only the upper-case TRUE switches the tracker off; an empty value or a lower-case true leaves it
// on.
INSTANTIATE_TEST_SUITE_P(Switch, AppLovinRevenueTest,
                         ::testing::Values(RevenueCase{"On", "", 0.75}, RevenueCase{"OffByTrue", "TRUE", 0.0},
                                           RevenueCase{"OnlyExactlyTrueSwitchesOff", "true", 0.75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppLovinProviderTest, CallbacksAfterTheProviderIsGoneReachNobody) {
  AppLovinProvider& provider = StartProvider();
  max->Initialized();
  // Takes the provider away at once, without waiting for a frame, so the callbacks below find it
  // already gone.
  engine::DestroyImmediate(&provider.gameObject());
  const std::size_t calls = max->calls.size();
  max->callbacks.Rewarded.OnAdLoadFailedEvent.Invoke("video1", {});
  max->callbacks.Rewarded.OnAdHiddenEvent.Invoke("video1", {});
  // A live provider would load at once after the hide and retry 1.41 s after the failure, so 3 s
  // give both time to show up as new calls.
  world.Seconds(3.0);
  EXPECT_EQ(max->calls.size(), calls);
  // The empty list shows that the provider took its handler away when it was destroyed.
  EXPECT_TRUE(max->callbacks.Rewarded.OnAdHiddenEvent.empty());
}

}  // namespace
}  // namespace adstest
