/*
 * Drives the banner through the facade and a simulated clock, then reads the outcome from the
 * mechanism's own fields, the house ad log and the provider log. A typical test starts the SDK,
 * feeds it remote values, asks for a banner and lets world time pass. Remote values go in before
 * the banner request, because the tests expect them to govern that first show. Two parameterised
 * fixtures reuse the same helper, one for texts of the refresh time and one for the events that
 * end a full-screen ad.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/sdk/ads/ads_test_world.h"

namespace adstest {
namespace {

using Tarnwell::HyperCasual::LumaSDK;

class BannerMechanismTest : public AdsTest {
 protected:
  // Which banner is up: "house", "network" or "none".
  std::string OnScreen() {
    // bannerOnScreen is asked first, so a nimboOnScreen still set after a hide reads as "none".
    if (!banner().bannerOnScreen) return "none";
    return banner().nimboOnScreen ? "house" : "network";
  }
};

TEST_F(BannerMechanismTest, IntervalTwoAlternatesHouseAndNetworkBannersEveryRefresh) {
  Start();
  Remote({{"NimboBannerInterval", "2"}, {"BannerRefreshTime", "30"}});
  LumaSDK::ShowBanner();
  std::vector<std::string> seen{OnScreen()};
  for (int i = 0; i < 3; ++i) {
    // A tenth over the 30 second refresh, so one refresh falls in each step. With the first show
    // that makes a count of 4, with house turns on shows 1 and 3.
    world.Seconds(30.1);
    seen.push_back(OnScreen());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"house", "network", "house", "network"}));
  EXPECT_EQ(banner().count, 4);
  EXPECT_EQ(houseAds.requests[AdUnit::Banner], 2) << "each house banner was up past the refresh time";
}

TEST_F(BannerMechanismTest, AHouseBannerOnScreenLongerThanTheRefreshTimeIsReplacedOnTheNextHouseTurn) {
  Start();
  Remote({{"NimboBannerInterval", "1"}, {"BannerRefreshTime", "10"}});
  LumaSDK::ShowBanner();
  world.Seconds(10.1);
  // The second request is the replacement: house1 had been up for 10.1 seconds against a limit of
  // 10, so it is destroyed instead of being shown again.
  EXPECT_EQ(houseAds.requests[AdUnit::Banner], 2);
  EXPECT_NE(std::find(houseAds.log.begin(), houseAds.log.end(), "destroy house1"), houseAds.log.end());
}

TEST_F(BannerMechanismTest, WithoutAnIntervalOnlyTheNetworkBannerShowsAndNeverRotates) {
  Start();
  LumaSDK::ShowBanner();
  world.Seconds(45.0);
  EXPECT_EQ(OnScreen(), "network");
  EXPECT_EQ(banner().count, 1);
  // 45 seconds would hold two refreshes of 20 and leave a running countdown at 15, so exactly 20
  // shows that the timer stands still without an interval.
  EXPECT_EQ(banner().refreshTimer, 20.0f);
  EXPECT_EQ(houseAds.requests[AdUnit::Banner], 0);
}

struct RefreshCase {
  const char* name;
  const char* text;
  float seconds;
};

// Mixes in WithParamInterface instead of TestWithParam, because the fixture already has
// testing::Test as a base and a second copy would be ambiguous.
class BannerRefreshTimeTest : public BannerMechanismTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(BannerRefreshTimeTest, ReadsTheRefreshTime) {
  Start();
  Remote({{"BannerRefreshTime", GetParam().text}});
  LumaSDK::ShowBanner();
  EXPECT_FLOAT_EQ(banner().refreshTimer, GetParam().seconds);
}

// Zero and text that does not parse both end at 20 seconds, while 12.5 is taken as given.
// googletest builds the test names from name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, BannerRefreshTimeTest,
                         ::testing::Values(RefreshCase{"Given", "12.5", 12.5f}, RefreshCase{"ZeroMeansTwenty", "0", 20.0f},
                                           RefreshCase{"UnreadableKeepsTwentyFromZero", "soon", 20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerMechanismTest, AnUnreadableRefreshTimeIsLoggedWithTheParseError) {
  Start();
  Remote({{"BannerRefreshTime", "soon"}});
  LumaSDK::ShowBanner();
  EXPECT_TRUE(world.log().Contains(engine::LogType::Warning,
                                   "nimbo banner time refresh parse error: Input string was not in a correct format."));
}

struct FullscreenEnding {
  const char* name;
  // A plain function pointer is enough, because the endings are reached through static events and
  // the lambdas capture nothing.
  void (*end)();
};

class BannerAfterFullscreenTest : public BannerMechanismTest, public ::testing::WithParamInterface<FullscreenEnding> {};

TEST_P(BannerAfterFullscreenTest, IsHiddenDuringAFullscreenAdAndShownAgainAfterIt) {
  Start();
  LumaSDK::ShowBanner();
  ASSERT_EQ(OnScreen(), "network");
  LumaSDK::ShowRewarded("default");
  EXPECT_EQ(OnScreen(), "none");
  EXPECT_TRUE(banner().interstitialOnScreen);
  LumaSDK::ShowBanner();
  EXPECT_EQ(OnScreen(), "none") << "the game's ad clock cannot bring it up over the ad";
  // Fired on the facade itself, without the provider. The interstitial endings run after a
  // rewarded ad here too, so the banner's return does not depend on the ending matching the kind
  // of ad.
  GetParam().end();
  EXPECT_EQ(OnScreen(), "network");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, BannerAfterFullscreenTest,
    ::testing::Values(FullscreenEnding{"VideoSuccess", [] { LumaSDK::VideoSuccessEvent.Invoke(); }},
                      FullscreenEnding{"VideoCancel", [] { LumaSDK::VideoCancelEvent.Invoke(); }},
                      FullscreenEnding{"VideoFail", [] { LumaSDK::VideoFailEvent.Invoke(); }},
                      FullscreenEnding{"InterstitialClose", [] { LumaSDK::InterstitialCloseEvent.Invoke(); }},
                      FullscreenEnding{"InterstitialFail", [] { LumaSDK::InterstitialFailEvent.Invoke(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerMechanismTest, TheFacadesHideClearsTheWishSoNoBannerComesBackAfterTheNextAd) {
  Start();
  LumaSDK::ShowBanner();
  LumaSDK::HideBanner();
  LumaSDK::ShowInterstitial("default");
  // A close brings back a banner that is still wished for; the hide cleared that wish before the
  // ad, so there is nothing to restore.
  LumaSDK::InterstitialCloseEvent.Invoke();
  EXPECT_EQ(OnScreen(), "none");
  EXPECT_FALSE(banner().bannerShouldBeShowed);
}

TEST_F(BannerMechanismTest, NothingShowsBeforeTheAdNetworkHasStarted) {
  Start({}, true, 0);
  ASSERT_FALSE(LumaSDK::InitializationComplete()) << "the provider starts at the end of the first frame";
  LumaSDK::ShowBanner();
  EXPECT_EQ(OnScreen(), "none");
  EXPECT_EQ(banner().count, 0);
  EXPECT_FALSE(banner().bannerShouldBeShowed);
}

TEST_F(BannerMechanismTest, TheNetworkBannerIsHiddenAgainWhileAHouseBannerIsUp) {
  Start();
  Remote({{"NimboBannerInterval", "1"}});
  LumaSDK::ShowBanner();
  ASSERT_EQ(OnScreen(), "house");
  // Cleared so that the exact comparison below sees just what the late show event causes.
  provider->log.clear();
  provider->BannerShowEvent.Invoke();
  EXPECT_EQ(provider->log, std::vector<std::string>{"hide network banner"});
}

}  // namespace
}  // namespace adstest
