#include "plugins/mediation/max_sdk_stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "tests/support/test_world.h"

namespace {

using plugins::MaxAdOverlay;
using plugins::MaxSdkStandIn;
using plugins::MediationSimulation;

class MaxSdkStandInTest : public ::testing::Test {
 protected:
  MaxSdkStandInTest() {
    // A fill rate of 1 and a display failure rate of 0 leave no load or show to chance, and a
    // single network fixes who pays. Its three figures are the interstitial, rewarded and banner
    // revenue, so a rewarded video pays 0.03.
    MediationSimulation simulation;
    simulation.initializationSeconds = 0.2;
    simulation.loadSeconds = 0.5;
    simulation.fillRate = 1.0;
    simulation.displayFailureRate = 0.0;
    simulation.interstitialCloseSeconds = 3.0;
    simulation.rewardedSeconds = 6.0;
    simulation.networks = {{"Solo", 0.01, 0.03, 0.001}};
    max.UseSimulation(simulation);
    plugins::MaxSdkCallbacks& callbacks = max.Callbacks();
    callbacks.OnSdkInitializedEvent.Add([this](const plugins::MaxSdkConfiguration&) { events.push_back("initialized"); });
    callbacks.Rewarded.OnAdLoadedEvent.Add([this](const std::string&, const plugins::MaxAdInfo&) { events.push_back("loaded"); });
    callbacks.Rewarded.OnAdDisplayedEvent.Add([this](const std::string&, const plugins::MaxAdInfo&) { events.push_back("displayed"); });
    callbacks.Rewarded.OnAdRevenuePaidEvent.Add([this](const std::string&, const plugins::MaxAdInfo& info) {
      // std::to_string writes six decimals, so 0.03 becomes 0.030000 and the first four characters
      // give 0.03.
      events.push_back("paid " + info.networkName + " " + std::to_string(info.revenue).substr(0, 4));
    });
    callbacks.Rewarded.OnAdReceivedRewardEvent.Add(
        [this](const std::string&, const plugins::MaxReward&, const plugins::MaxAdInfo&) { events.push_back("reward"); });
    callbacks.Rewarded.OnAdClickedEvent.Add([this](const std::string&, const plugins::MaxAdInfo&) { events.push_back("clicked"); });
    callbacks.Rewarded.OnAdHiddenEvent.Add([this](const std::string&, const plugins::MaxAdInfo&) { events.push_back("hidden"); });
    callbacks.Interstitial.OnAdLoadedEvent.Add([this](const std::string&, const plugins::MaxAdInfo&) { events.push_back("inter loaded"); });
    callbacks.Interstitial.OnAdHiddenEvent.Add([this](const std::string&, const plugins::MaxAdInfo&) { events.push_back("inter hidden"); });
  }

  // Waits 0.3 s for the 0.2 s start and 0.6 s for the 0.5 s load, so callers can show video1 at
  // once and the event list begins with initialized and loaded.
  void StartAndLoadVideo() {
    max.InitializeSdk();
    world.Seconds(0.3);
    max.LoadRewardedAd("video1");
    world.Seconds(0.6);
  }

  testsupport::TestWorld world;
  MaxSdkStandIn& max = *MaxSdkStandIn::Shared();
  std::vector<std::string> events;
};

TEST_F(MaxSdkStandInTest, InitialisesAndLoadsAfterTheirLatencies) {
  max.InitializeSdk();
  EXPECT_FALSE(max.IsInitialized());
  world.Seconds(0.3);
  EXPECT_TRUE(max.IsInitialized());
  max.LoadRewardedAd("video1");
  // 0.4 s is still short of the 0.5 s load; the 0.2 s further down carry it past.
  world.Seconds(0.4);
  EXPECT_FALSE(max.IsRewardedAdReady("video1"));
  world.Seconds(0.2);
  EXPECT_TRUE(max.IsRewardedAdReady("video1"));
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "loaded"}));
}

TEST_F(MaxSdkStandInTest, ARewardedVideoWatchedToTheEndRewardsThenHidesWhenClosed) {
  StartAndLoadVideo();
  max.ShowRewardedAd("video1", "default");
  MaxAdOverlay* ad = MaxAdOverlay::CurrentFullscreen();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->kind(), MaxAdOverlay::Kind::Rewarded);
  // No frame has run since the show, which is why clicked stands before displayed in the expected
  // list.
  ad->Click();
  world.Seconds(6.1);
  ASSERT_TRUE(ad->RewardEarned());
  ad->Close();
  world.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "loaded", "clicked", "displayed", "paid Solo 0.03",
                                              "reward", "hidden"}));
  EXPECT_EQ(max.Clicks(), 1);
  EXPECT_EQ(MaxAdOverlay::CurrentFullscreen(), nullptr);
  EXPECT_FALSE(max.IsRewardedAdReady("video1")) << "a shown ad is used up";
}

TEST_F(MaxSdkStandInTest, ARewardedVideoClosedEarlyHidesWithoutAReward) {
  StartAndLoadVideo();
  max.ShowRewardedAd("video1", "default");
  // Only 2 s of the 6 s video have played, so no reward is due yet.
  world.Seconds(2.0);
  MaxAdOverlay::CurrentFullscreen()->Close();
  world.Frame();
  EXPECT_EQ(events.back(), "hidden");
  EXPECT_EQ(std::count(events.begin(), events.end(), "reward"), 0);
}

TEST_F(MaxSdkStandInTest, TheInterstitialsCloseButtonWorksOnlyAfterItsDelay) {
  max.InitializeSdk();
  world.Seconds(0.3);
  max.LoadInterstitial("inter1");
  world.Seconds(0.6);
  max.ShowInterstitial("inter1", "default");
  MaxAdOverlay* ad = MaxAdOverlay::CurrentFullscreen();
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(ad->CloseEnabled());
  // A close before the 3 s delay is over is ignored, so the overlay outlives the next frame.
  ad->Close();
  world.Frame();
  EXPECT_NE(MaxAdOverlay::CurrentFullscreen(), nullptr) << "still up";
  world.Seconds(3.0);
  EXPECT_TRUE(ad->CloseEnabled());
  ad->Close();
  world.Frame();
  EXPECT_EQ(events.back(), "inter hidden");
}

TEST_F(MaxSdkStandInTest, WithAutoCloseAnUnattendedVideoEndsByItself) {
  max.SetAutoClose(true);
  StartAndLoadVideo();
  max.ShowRewardedAd("video1", "default");
  // The video's 6 s, then the grace time, then 0.1 s to get past the boundary.
  world.Seconds(6.0 + MaxAdOverlay::kAutoCloseGraceSeconds + 0.1);
  EXPECT_EQ(MaxAdOverlay::CurrentFullscreen(), nullptr);
  EXPECT_EQ(events.back(), "hidden");
  EXPECT_EQ(std::count(events.begin(), events.end(), "reward"), 1);
}

TEST_F(MaxSdkStandInTest, TheBannerShowsInTheBottomStripOnceLoadedAndGoesWhenHidden) {
  max.InitializeSdk();
  world.Seconds(0.3);
  max.CreateBanner("banner1", plugins::MaxBannerPosition::BottomCenter);
  // The request to show is kept while the banner loads: it appears after the 0.5 s load without a
  // second call.
  max.ShowBanner("banner1");
  EXPECT_EQ(max.BannerOverlay(), nullptr) << "not loaded yet";
  world.Seconds(0.6);
  ASSERT_NE(max.BannerOverlay(), nullptr);
  EXPECT_EQ(max.BannerOverlay()->kind(), MaxAdOverlay::Kind::Banner);
  // Hiding takes effect at once; no frame runs before the check.
  max.HideBanner("banner1");
  EXPECT_EQ(max.BannerOverlay(), nullptr);
}

}  // namespace
