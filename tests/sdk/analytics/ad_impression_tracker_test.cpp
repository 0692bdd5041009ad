/*
 * Checks how ad revenue adds up over launches and which floor events it sends on the way. The sum
 * lives in the player preferences as text, so a second tracker made in the same test behaves like
 * the next launch. Events are compared as full lists of names, which also catches a floor reported
 * twice or out of order.
 */
#include "sdk/analytics/ad_impression_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/player_prefs.h"
#include "tests/sdk/sdk_test_world.h"

namespace Tarnwell::HyperCasual {
namespace {

class AdImpressionTrackerTest : public sdktest::SdkTest {
 protected:
  // A launch: a new tracker that has read the stored sum, as the provider's start does.
  AdImpressionTracker& Launch() {
    // The previous tracker stays in the scene; the new one learns of its revenue through the
    // stored text alone.
    auto& tracker = world.scene().CreateObject(AdImpressionTracker::kObjectName).AddComponent<AdImpressionTracker>();
    tracker.GetLifetimeRevenue();
    return tracker;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : analytics().RecordedEvents()) names.push_back(event.name);
    return names;
  }
};

TEST_F(AdImpressionTrackerTest, AQuarterDollarPassesTheFirstTwoFloorsOnceEvenOnTheNextLaunch) {
  Launch().IncreaseLifetimeRevenue(0.25);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"ad_revenue_over_0_1", "ad_revenue_over_0_2"}));
  EXPECT_EQ(engine::PlayerPrefs::GetString(AdImpressionTracker::kLifetimeRevenueKey), "0.25");

  // Without this the two events of the first launch would hide whether the second one repeats
  // them.
  analytics().ClearRecorded();
  AdImpressionTracker& next = Launch();
  EXPECT_DOUBLE_EQ(next.lifetimeRevenue(), 0.25);
  next.IncreaseLifetimeRevenue(0.01);
  EXPECT_TRUE(EventNames().empty());
  // 0.25 and 0.01 made 0.26, still under the next floor of 0.3. Adding 0.9 gives 1.16, which
  // passes four floors in a single call, sent from the lowest up.
  next.IncreaseLifetimeRevenue(0.9);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"ad_revenue_over_0_3", "ad_revenue_over_0_4",
                                                    "ad_revenue_over_0_5", "ad_revenue_over_1"}));
}

TEST_F(AdImpressionTrackerTest, AFloorIsPassedOnlyWhenTheSumIsAboveIt) {
  AdImpressionTracker& tracker = Launch();
  // Lands exactly on the first floor of 0.1, which must stay silent because the comparison is
  // strict.
  tracker.IncreaseLifetimeRevenue(0.1);
  EXPECT_TRUE(EventNames().empty());
  tracker.IncreaseLifetimeRevenue();
  EXPECT_TRUE(EventNames().empty()) << "no revenue given adds nothing";
}

class StoredRevenueTest : public AdImpressionTrackerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoredRevenueTest, AnUnreadableStoredSumCountsAsZero) {
  engine::PlayerPrefs::SetString(AdImpressionTracker::kLifetimeRevenueKey, GetParam());
  EXPECT_DOUBLE_EQ(Launch().lifetimeRevenue(), 0.0);
}

// Covers a decimal comma, trailing characters, a value that is not a number and one too large for
// a double. Names come from the index, since these texts hold characters that googletest does not
// allow in test names.
INSTANTIATE_TEST_SUITE_P(Texts, StoredRevenueTest, ::testing::Values("", "abc", "0,25", "0.25x", "nan", "1e999"),
                         [](const auto& info) { return "Text" + std::to_string(info.index); });

TEST_F(AdImpressionTrackerTest, NegativeOrNonFiniteRevenueLeavesTheSumAsItIs) {
  AdImpressionTracker& tracker = Launch();
  tracker.IncreaseLifetimeRevenue(0.05);
  // Ignored as a whole, not clamped to zero: 0.05 stays both in memory and in the preferences.
  tracker.IncreaseLifetimeRevenue(-3.0);
  tracker.IncreaseLifetimeRevenue(std::numeric_limits<double>::infinity());
  EXPECT_DOUBLE_EQ(tracker.lifetimeRevenue(), 0.05);
  EXPECT_EQ(engine::PlayerPrefs::GetString(AdImpressionTracker::kLifetimeRevenueKey), "0.05");
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
