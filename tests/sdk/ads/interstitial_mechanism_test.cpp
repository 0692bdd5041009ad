/*
 * Checks which source serves an interstitial request and how its ending gets back to the game and
 * the banner. Requests go through the facade, except for one made straight on the mechanism, and
 * the tests then fire the events of the scripted provider or house ad to end it. House endings are
 * read after a frame has passed, while a network close is seen at once. The interval decides the
 * mix: a positive one sets how often a house turn comes, zero lets house ads fill gaps, and below
 * zero shuts them out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sdk/ads/ads_test_world.h"

namespace adstest {
namespace {

using Tarnwell::HyperCasual::LumaSDK;

class InterstitialMechanismTest : public AdsTest {
 protected:
  // "network" or "house" per request, with the house ad closed after each show.
  std::vector<std::string> Serve(int requests) {
    std::vector<std::string> served;
    for (int i = 0; i < requests; ++i) {
      const std::size_t networkBefore = provider->log.size();
      const std::size_t houseShowsBefore = CountShows();
      LumaSDK::ShowInterstitial("default");
      // House shows are tested first, because the branch below takes a new provider log line of
      // whatever kind for a network ad. A provider line logged during a house show is therefore
      // not mistaken for one.
      if (CountShows() > houseShowsBefore) {
        served.push_back("house");
        houseAds.last->Hidden.Invoke();
      } else if (provider->log.size() > networkBefore) {
        served.push_back("network");
        provider->EndOfAdEvent.Invoke();
      } else {
        served.push_back("none");
      }
      // An ending can wait for the end of the frame; without this the next request could start
      // before the last one has ended.
      world.Frame();
    }
    return served;
  }
  std::size_t CountShows() const {
    std::size_t shows = 0;
    // rfind with position 0 matches at the start of the line alone, so "destroy house1" adds
    // nothing.
    for (const std::string& line : houseAds.log) shows += line.rfind("show ", 0) == 0 ? 1 : 0;
    return shows;
  }
};

struct IntervalCase {
  const char* name;
  const char* interval;
  bool networkReady;
  bool houseAvailable;
  // Expected source per request; its length also sets how many requests the test makes.
  std::vector<std::string> served;
};

class InterstitialIntervalTest : public InterstitialMechanismTest,
                                 public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(InterstitialIntervalTest, ServesNetworkAndHouseAdsByTheInterval) {
  const IntervalCase& c = GetParam();
  // Set before Start, since a positive interval already loads a house ad during startup.
  houseAds.available = c.houseAvailable;
  Start({{"NimboInterstitialInterval", c.interval}});
  ASSERT_TRUE(provider);
  provider->interstitialReady = c.networkReady;
  EXPECT_EQ(Serve(static_cast<int>(c.served.size())), c.served);
}

// With 3, requests 1 and 2 go to the network and 3 to a house ad, then the count starts over and 6
// is the next house turn. A house turn without a house ad falls back to the network. Text that is
// not a number acts like -1, so an empty network gives "none" although a house ad could be had.
INSTANTIATE_TEST_SUITE_P(
    Intervals, InterstitialIntervalTest,
    ::testing::Values(
        IntervalCase{"EveryThirdIsAHouseAd", "3", true, true,
                     {"network", "network", "house", "network", "network", "house"}},
        IntervalCase{"IntervalOneIsAlwaysAHouseAdWhileOneIsThere", "1", true, true, {"house", "house", "house"}},
        IntervalCase{"IntervalOneFallsBackToTheNetworkWithoutHouseAds", "1", true, false, {"network", "network"}},
        IntervalCase{"IntervalZeroFillsInWhenTheNetworkIsEmpty", "0", false, true, {"house", "house"}},
        IntervalCase{"IntervalZeroLeavesAReadyNetworkAlone", "0", true, true, {"network", "network"}},
        IntervalCase{"BelowZeroNeverUsesHouseAds", "-1", false, true, {"none", "none"}},
        IntervalCase{"UnreadableMeansNever", "every other", false, true, {"none"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterstitialMechanismTest, AnUnservableRequestFailsOneFrameLaterWithoutAskingForAHouseAd) {
  Start({{"NimboInterstitialInterval", "-1"}});
  provider->interstitialReady = false;
  int failures = 0;
  LumaSDK::InterstitialFailEvent.Add([&] { ++failures; });
  LumaSDK::ShowInterstitial("default");
  EXPECT_EQ(failures, 0) << "never inside the request";
  world.Frame();
  EXPECT_EQ(failures, 1);
  // Covers startup as well as the request: with -1 there is no preload either.
  EXPECT_EQ(houseAds.requests[AdUnit::Interstitial], 0);
}

TEST_F(InterstitialMechanismTest, AnInterstitialThatFillsInResetsTheNetworkCount) {
  Start({{"NimboInterstitialInterval", "0"}});
  Serve(2);
  // Network ads are counted even with interval 0, where the count picks no turn. Two of them give
  // 2, and the house ad that fills in below sets it back to 0.
  EXPECT_EQ(interstitial().normalAdsCounter, 2);
  provider->interstitialReady = false;
  EXPECT_EQ(Serve(1), std::vector<std::string>{"house"});
  EXPECT_EQ(interstitial().normalAdsCounter, 0);
}

TEST_F(InterstitialMechanismTest, ARemoteValueThatIsNotANumberTurnsHouseAdsOffAndAnEmptyOneKeepsTheInterval) {
  Start();
  Remote({{"NimboInterstitialInterval", "3"}});
  EXPECT_EQ(interstitial().cpInterstitialInterval, 3);
  EXPECT_EQ(houseAds.requests[AdUnit::Interstitial], 1) << "a positive interval preloads a house ad";
  // Empty text leaves the 3 in place, whereas "three" fails to parse and gives -1. The order of
  // the steps matters, as the empty value needs an earlier interval to keep.
  Remote({{"NimboInterstitialInterval", ""}});
  EXPECT_EQ(interstitial().cpInterstitialInterval, 3);
  Remote({{"NimboInterstitialInterval", "three"}});
  EXPECT_EQ(interstitial().cpInterstitialInterval, -1);
}

TEST_F(InterstitialMechanismTest, AHouseInterstitialHidesTheBannerAndBringsItBackWhenItCloses) {
  Start({{"NimboInterstitialInterval", "1"}});
  LumaSDK::ShowBanner();
  ASSERT_TRUE(banner().bannerOnScreen);
  // Straight to the mechanism: through the facade the banner is already down for any
  // full-screen ad before the house ad shows.
  interstitial().ShowInterstitial("default");
  EXPECT_FALSE(banner().bannerOnScreen);
  // Records that the mechanism itself took the banner down, so the close knows to restore it. The
  // flag is cleared again with the close.
  EXPECT_TRUE(interstitial().showBannerAgain);
  int closes = 0;
  LumaSDK::InterstitialCloseEvent.Add([&] { ++closes; });
  houseAds.last->Hidden.Invoke();
  world.Frame();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(banner().bannerOnScreen);
  EXPECT_FALSE(interstitial().showBannerAgain);
  EXPECT_EQ(houseAds.log.back(), "destroy house1") << "a closed house ad is dropped";
}

TEST_F(InterstitialMechanismTest, ANetworkInterstitialLeavesTheBannerToTheFacadeAndReportsItsEvents) {
  Start();
  LumaSDK::ShowBanner();
  std::vector<std::string> events;
  LumaSDK::InterstitialDisplayEvent.Add([&] { events.push_back("display"); });
  LumaSDK::InterstitialClickEvent.Add([&] { events.push_back("click"); });
  LumaSDK::InterstitialCloseEvent.Add([&] { events.push_back("close"); });
  LumaSDK::ShowInterstitial("default");
  EXPECT_FALSE(banner().bannerOnScreen) << "the facade hides it for any full-screen ad";
  provider->InterstitialDisplayEvent.Invoke("default");
  provider->InterstitialClickedEvent.Invoke();
  // EndOfAdEvent from the provider comes out of the facade as the close, with no frame in between.
  provider->EndOfAdEvent.Invoke();
  EXPECT_EQ(events, (std::vector<std::string>{"display", "click", "close"}));
  EXPECT_TRUE(banner().bannerOnScreen) << "and shows it again after the ad";
  // Still false, because the facade had already taken the banner down and the mechanism had
  // nothing to hide or to restore.
  EXPECT_FALSE(interstitial().showBannerAgain);
}

TEST_F(InterstitialMechanismTest, AHouseInterstitialThatFailsToShowIsDroppedAndFailsAtTheEndOfTheFrame) {
  Start({{"NimboInterstitialInterval", "1"}});
  int failures = 0;
  LumaSDK::InterstitialFailEvent.Add([&] { ++failures; });
  // The interval of 1 has loaded house1 during Start, so last is valid before the first request
  // and can be told not to show.
  houseAds.last->showsAtOnce = false;
  LumaSDK::ShowInterstitial("default");
  houseAds.last->ShowFailed.Invoke();
  EXPECT_EQ(failures, 0);
  world.Frame();
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(houseAds.log.back(), "destroy house1");
  // The pointer is cleared together with the destroyed ad, so a later request cannot reach the
  // dropped object.
  EXPECT_EQ(interstitial().cpInterstitial, nullptr) << "the next one is loaded on the next request";
}

TEST_F(InterstitialMechanismTest, ASecondProviderIsIgnored) {
  Start();
  Tarnwell::HyperCasual::IAdsProvider* first = interstitial().adsProvider.get();
  // A real second component in the same scene, so the test shows that the first provider wins and
  // not that the newcomer was unusable.
  ScriptedProvider& second = world.scene().CreateObject("Other").AddComponent<ScriptedProvider>();
  interstitial().SetAdsProvider(second);
  EXPECT_EQ(interstitial().adsProvider.get(), first);
}

}  // namespace
}  // namespace adstest
