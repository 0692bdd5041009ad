/*
 * Checks that haptic pulses are recorded with kind and game time, that switching haptics off drops
 * them, and that the record stays bounded. The manager is used through static calls, so its switch
 * and record are shared by its callers. The fixture's tests expect haptics on and an empty record
 * at the start; the last test runs without a world and sets up and clears that state itself.
 */
#include "plugins/haptics/mm_vibration_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/bounded_record.h"
#include "engine/core/time.h"
#include "tests/support/test_world.h"

namespace plugins {
namespace {

class MMVibrationManagerTest : public ::testing::Test {
 protected:
  testsupport::TestWorld world{{.frameSeconds = 0.05}};
};

TEST_F(MMVibrationManagerTest, PulsesAreRecordedWithTheirKindAndGameTimeAndNothingIsLogged) {
  world.Frames(2);
  const double first = engine::Time::timeAsDouble();
  MMVibrationManager::Haptic(HapticTypes::Success);
  world.Frames(3);
  const double second = engine::Time::timeAsDouble();
  MMVibrationManager::Haptic(HapticTypes::LightImpact);
  MMVibrationManager::Haptic(HapticTypes::HeavyImpact);

  // Three frames of 0.05 s lie between the first pulse and the other two, which share a frame and
  // so carry the same time.
  EXPECT_NEAR(second - first, 0.15, 1e-6);
  EXPECT_EQ(MMVibrationManager::RecordedPulses(), (std::vector<HapticPulse>{{HapticTypes::Success, first},
                                                                            {HapticTypes::LightImpact, second},
                                                                            {HapticTypes::HeavyImpact, second}}));
  EXPECT_TRUE(world.log().entries().empty());
}

TEST_F(MMVibrationManagerTest, SwitchedOffItRecordsNothingUntilSwitchedOnAgain) {
  ASSERT_TRUE(MMVibrationManager::HapticsActive()) << "on at every launch";
  MMVibrationManager::SetHapticsActive(false);
  for (HapticTypes type : {HapticTypes::Selection, HapticTypes::Success, HapticTypes::Warning, HapticTypes::Failure,
                           HapticTypes::LightImpact, HapticTypes::MediumImpact, HapticTypes::HeavyImpact}) {
    MMVibrationManager::Haptic(type);
  }
  EXPECT_FALSE(MMVibrationManager::HapticsActive());
  EXPECT_TRUE(MMVibrationManager::RecordedPulses().empty());

  MMVibrationManager::SetHapticsActive(true);
  MMVibrationManager::Haptic(HapticTypes::Failure);
  // One pulse only: those requested while haptics were off were dropped, not held back for later.
  ASSERT_EQ(MMVibrationManager::RecordedPulses().size(), 1u);
  EXPECT_EQ(MMVibrationManager::RecordedPulses()[0].type, HapticTypes::Failure);
}

}  // namespace
}  // namespace plugins

namespace {

// The stand-in that is called most: a long session keeps only its last pulses.
TEST(MMVibrationManagerRecordTest, AHapticsRecordStaysBoundedOverALongSession) {
  plugins::MMVibrationManager::ClearRecorded();
  plugins::MMVibrationManager::SetHapticsActive(true);
  // Fills the record three times over and 7 pulses more, so the end does not fall on a multiple of
  // the capacity.
  const std::size_t many = engine::BoundedRecord<plugins::HapticPulse>::kDefaultCapacity * 3 + 7;
  for (std::size_t i = 0; i < many; ++i) {
    // Only the last pulse is a Failure, so finding it at the back shows that the newest pulses are
    // kept and the oldest give way.
    plugins::MMVibrationManager::Haptic(i + 1 == many ? plugins::HapticTypes::Failure : plugins::HapticTypes::Success);
  }
  const auto pulses = plugins::MMVibrationManager::RecordedPulses();
  EXPECT_EQ(pulses.size(), engine::BoundedRecord<plugins::HapticPulse>::kDefaultCapacity);
  EXPECT_EQ(pulses.back().type, plugins::HapticTypes::Failure);
  plugins::MMVibrationManager::ClearRecorded();
}

}  // namespace
