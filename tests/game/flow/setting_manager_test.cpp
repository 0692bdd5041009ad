// The settings panel's Sound and Vibration switches over the preference store and the haptics plug-in.
#include "game/flow/setting_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/player_prefs.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "tests/support/test_world.h"

namespace marudo {
namespace {

using engine::PlayerPrefs;
using plugins::MMVibrationManager;

class SettingSwitchTest : public ::testing::Test {
 protected:
  SettingSwitchTest() {
    MMVibrationManager::SetHapticsActive(true);
    MMVibrationManager::ClearRecorded();
    manager = &world.scene().CreateObject("Settings").AddComponent<SettingManager>();
    for (SettingTypeName type : {SettingTypeName::Sound, SettingTypeName::Vibration, SettingTypeName::GDPR}) {
      SettingPlan plan;
      plan.settingTypeName = type;
      plan.isToggleBtn = type != SettingTypeName::GDPR;
      manager->settingPlans.push_back(plan);
    }
  }
  ~SettingSwitchTest() override {
    MMVibrationManager::SetHapticsActive(true);
    MMVibrationManager::ClearRecorded();
  }

  testsupport::TestWorld world{{.frameSeconds = 1.0 / 60.0, .dataDirectory = true}};
  SettingManager* manager = nullptr;
};

TEST_F(SettingSwitchTest, VibrationOffIsStoredAndSilencesTheHapticsUntilSwitchedBackOn) {
  world.Frame();
  manager->ToggleSetting(SettingTypeName::Vibration);
  EXPECT_EQ(PlayerPrefs::GetInt("1_Vibration", -1), 0);
  EXPECT_FALSE(MMVibrationManager::HapticsActive());
  MMVibrationManager::Haptic(plugins::HapticTypes::Success);
  EXPECT_TRUE(MMVibrationManager::RecordedPulses().empty());

  manager->ToggleSetting(SettingTypeName::Vibration);
  EXPECT_EQ(PlayerPrefs::GetInt("1_Vibration", -1), 1);
  EXPECT_TRUE(MMVibrationManager::HapticsActive());
  EXPECT_TRUE(SettingManager::SoundOn()) << "the other switch is untouched";
}

TEST_F(SettingSwitchTest, SoundOffIsStoredAndReadBackWithoutTouchingTheHaptics) {
  world.Frame();
  manager->ToggleSetting(SettingTypeName::Sound);
  EXPECT_EQ(PlayerPrefs::GetInt("1_Sound", -1), 0);
  EXPECT_FALSE(SettingManager::SoundOn());
  EXPECT_TRUE(SettingManager::VibrationOn());
  EXPECT_TRUE(MMVibrationManager::HapticsActive());
}

TEST_F(SettingSwitchTest, AStoredVibrationOffSwitchesTheHapticsOffAtStart) {
  PlayerPrefs::SetInt("1_Vibration", 0);
  EXPECT_TRUE(MMVibrationManager::HapticsActive());
  world.Frame();
  EXPECT_FALSE(MMVibrationManager::HapticsActive());
}

}  // namespace
}  // namespace marudo
