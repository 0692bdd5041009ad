/*
 * Follows rewarded requests from the facade to a network video or a house ad and records how they
 * end for the game. The fixture's listener and the optional facade subscriptions write into one
 * shared list, so a test can compare both the outcome and the order in which game and SDK heard of
 * it. House endings arrive at the end of the frame, so those tests step the world before reading
 * the list. An ending counts just once per request; later ones find no open request and are
 * dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sdk/ads/ads_test_world.h"

namespace adstest {
namespace {

using Tarnwell::HyperCasual::LumaSDK;

class RewardedMechanismTest : public AdsTest {
 protected:
  // The listener is set before a test calls Start, so the tests also rely on it surviving startup.
  // It captures this, and endings is already constructed when the constructor body runs.
  RewardedMechanismTest() {
    LumaSDK::SetRewardedListener({.onSuccess = [this] { endings.push_back("game success"); },
                                  .onFail = [this] { endings.push_back("game fail"); },
                                  .onCanceled = [this] { endings.push_back("game cancel"); }});
  }
  // Called by the tests that check order: with both sources writing to endings, "game success"
  // before "sdk success" proves that the game is told first.
  void ListenToFacade() {
    LumaSDK::VideoSuccessEvent.Add([this] { endings.push_back("sdk success"); });
    LumaSDK::VideoFailEvent.Add([this] { endings.push_back("sdk fail"); });
    LumaSDK::VideoCancelEvent.Add([this] { endings.push_back("sdk cancel"); });
  }
  std::vector<std::string> endings;
};

TEST_F(RewardedMechanismTest, EverySecondVideoIsAHouseAdWhenBothAreAvailable) {
  Start({{"NimboRewardedInterval", "2"}});
  std::vector<std::string> served;
  for (int i = 0; i < 4; ++i) {
    const std::size_t networkBefore = provider->log.size();
    LumaSDK::ShowRewarded("default");
    // The size check guards back(), which is undefined on an empty vector. A "show " line can be
    // left from an earlier request, so the provider log must also be unchanged for the ad to count
    // as a house ad.
    const bool house = houseAds.log.size() > 0 && houseAds.log.back().rfind("show ", 0) == 0 &&
                       provider->log.size() == networkBefore;
    served.push_back(house ? "house" : "network");
    if (house) {
      houseAds.last->Hidden.Invoke();
    } else {
      provider->VideoSuccessEvent.Invoke();
    }
    world.Frame();
  }
  EXPECT_EQ(served, (std::vector<std::string>{"network", "house", "network", "house"}));
}

TEST_F(RewardedMechanismTest, BelowZeroWithoutANetworkVideoTheGameHearsOfTheFailureOneFrameLater) {
  Start({{"NimboRewardedInterval", "-1"}});
  provider->videoReady = false;
  std::vector<std::string> placements;
  // The mechanism's own event carries the placement, which the game's onFail callback does not
  // receive.
  rewarded().VideoFailEvent.Add([&](const std::string& placement) { placements.push_back(placement); });
  LumaSDK::ShowRewarded("default");
  EXPECT_TRUE(endings.empty()) << "never inside the request";
  world.Frame();
  EXPECT_EQ(endings, std::vector<std::string>{"game fail"});
  EXPECT_EQ(placements, std::vector<std::string>{"default"});
  EXPECT_EQ(houseAds.requests[AdUnit::Rewarded], 0);
}

struct HouseCloseCase {
  const char* name;
  // Says whether the grant is set when the ad ends, not whether the game is paid: FailedToShow has
  // it set and still ends in "game fail".
  bool granted;
  bool failsToShow;
  std::vector<std::string> endings;
};

class RewardedHouseCloseTest : public RewardedMechanismTest, public ::testing::WithParamInterface<HouseCloseCase> {};

TEST_P(RewardedHouseCloseTest, EndsByTheGrantOrTheFailureAndTellsTheGameFirst) {
  Start({{"NimboRewardedInterval", "0"}});
  ListenToFacade();
  provider->videoReady = false;
  LumaSDK::ShowRewarded("default");
  ASSERT_TRUE(houseAds.last);
  // Set after the show and before the ending event, because the grant is looked at when the ad
  // closes.
  houseAds.last->grant = GetParam().granted;
  if (GetParam().failsToShow) {
    houseAds.last->ShowFailed.Invoke();
  } else {
    houseAds.last->Hidden.Invoke();
  }
  EXPECT_TRUE(endings.empty()) << "the ending waits for the end of the frame";
  world.Frame();
  EXPECT_EQ(endings, GetParam().endings);
  // One ad for this request and one loaded after its end, in the failing case too.
  EXPECT_EQ(houseAds.made, 2) << "the next house ad is loaded at once";
}

INSTANTIATE_TEST_SUITE_P(Grants, RewardedHouseCloseTest,
                         ::testing::Values(HouseCloseCase{"Granted", true, false, {"game success", "sdk success"}},
                                           HouseCloseCase{"NotGranted", false, false, {"game cancel", "sdk cancel"}},
                                           HouseCloseCase{"FailedToShow", true, true, {"game fail", "sdk fail"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedMechanismTest, ReadinessFollowsTheNetworkOnlyButAHouseAdStillServesTheRequest) {
  Start({{"NimboRewardedInterval", "0"}});
  provider->videoReady = false;
  EXPECT_FALSE(LumaSDK::IsRewardedReady("default"));
  LumaSDK::ShowRewarded("default");
  // IsRewardedReady answered false just before, so a game that asks it first would not make this
  // request, although house1 can serve it.
  EXPECT_EQ(houseAds.log.back(), "show house1");
}

TEST_F(RewardedMechanismTest, TheNoAdsFlagDoesNotStopRewardedVideos) {
  Start();
  LumaSDK::DisableAds(false);
  LumaSDK::ShowRewarded("default");
  EXPECT_EQ(provider->log.back(), "network video default");
}

TEST_F(RewardedMechanismTest, AnEndingWithNoRequestOpenIsDroppedSoNoRewardIsPaidTwice) {
  Start();
  LumaSDK::ShowRewarded("default");
  provider->VideoSuccessEvent.Invoke();
  // The first success closed the request, so this one and the failure after it add nothing, and
  // the open count stays at 0 instead of going negative.
  provider->VideoSuccessEvent.Invoke();
  provider->VideoFailEvent.Invoke("default");
  EXPECT_EQ(endings, std::vector<std::string>{"game success"});
  EXPECT_EQ(rewarded().openRequests(), 0);
}

}  // namespace
}  // namespace adstest
