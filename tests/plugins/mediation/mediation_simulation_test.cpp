/*
 * Checks how simulation settings are read from JSON text and from the file in the data directory.
 * Parse and Load still hand back usable values when the input is bad: faulty entries are mended
 * one by one, and a broken or missing source gives the defaults. The test world's log shows that
 * each such case is reported in a single warning.
 */
#include "plugins/mediation/mediation_simulation.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_files.h"
#include "tests/support/test_world.h"

namespace {

using plugins::MediationSimulation;

class MediationSimulationTest : public ::testing::Test {
 protected:
  testsupport::TestWorld world{{.dataDirectory = true}};
};

TEST_F(MediationSimulationTest, ReadsEveryKeyOfTheFile) {
  // The text holds a line comment and a time of zero, and both are accepted without a warning.
  const MediationSimulation read = MediationSimulation::Parse(R"({
    // a tester's comment
    "seed": 7, "initializationSeconds": 0, "loadSeconds": 3, "fillRate": 0.5, "displayFailureRate": 0.25,
    "interstitialCloseSeconds": 2, "rewardedSeconds": 8, "bannerRefreshSeconds": 12,
    "networks": [{"name": "Solo", "interstitial": 0.01, "rewarded": 0.03, "banner": 0.001}]})",
                                                              "test");
  EXPECT_EQ(read.seed, 7u);
  EXPECT_EQ(read.initializationSeconds, 0.0);
  EXPECT_EQ(read.loadSeconds, 3.0);
  EXPECT_EQ(read.fillRate, 0.5);
  EXPECT_EQ(read.displayFailureRate, 0.25);
  EXPECT_EQ(read.interstitialCloseSeconds, 2.0);
  EXPECT_EQ(read.rewardedSeconds, 8.0);
  EXPECT_EQ(read.bannerRefreshSeconds, 12.0);
  EXPECT_EQ(read.networks, (std::vector<plugins::MediationNetwork>{{"Solo", 0.01, 0.03, 0.001}}));
  EXPECT_TRUE(world.log().Messages(engine::LogType::Warning).empty());
}

TEST_F(MediationSimulationTest, RatesOutsideTheRangeAndNegativeTimesAreMendedWithOneWarning) {
  const MediationSimulation read = MediationSimulation::Parse(
      R"({"fillRate": 1.5, "displayFailureRate": -0.2, "loadSeconds": -4, "rewardedSeconds": "long"})", "test");
  // Numbers out of range go to the nearest bound: 1.5 becomes 1, while -0.2 and -4 become 0. Text
  // in place of a number gives the default instead.
  EXPECT_EQ(read.fillRate, 1.0);
  EXPECT_EQ(read.displayFailureRate, 0.0);
  EXPECT_EQ(read.loadSeconds, 0.0);
  EXPECT_EQ(read.rewardedSeconds, MediationSimulation{}.rewardedSeconds);
  const std::vector<std::string> warnings = world.log().Messages(engine::LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  // The single warning has to name all four mended keys.
  for (const char* key : {"fillRate", "displayFailureRate", "loadSeconds", "rewardedSeconds"}) {
    EXPECT_NE(warnings[0].find(key), std::string::npos) << key;
  }
}

TEST_F(MediationSimulationTest, AFileThatIsNotAnObjectGivesTheDefaultsWithOneWarning) {
  // The text is an array and also ends before its bracket closes.
  const MediationSimulation read = MediationSimulation::Parse("[1, 2", "test");
  EXPECT_EQ(read.fillRate, MediationSimulation{}.fillRate);
  EXPECT_EQ(read.networks, MediationSimulation{}.networks);
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 1u);
}

TEST_F(MediationSimulationTest, AMissingFileGivesTheDefaultsWithOneWarningAndAWrittenOneIsRead) {
  EXPECT_EQ(MediationSimulation::Load().fillRate, MediationSimulation{}.fillRate);
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 1u);
  // The second Load reads the file anew, so the defaults from the first call are not kept.
  testsupport::WriteFile(world.dataDirectory() / MediationSimulation::kFileName, R"({"fillRate": 0.3})");
  EXPECT_EQ(MediationSimulation::Load().fillRate, 0.3);
}

}  // namespace
