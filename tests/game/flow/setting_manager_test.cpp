// The settings panel's Sound and Vibration switches over the preference store, the game's audio
// and the haptics plug-in.
#include "game/flow/setting_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/player_prefs.h"
#include "game/common/game_sounds.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "tests/support/test_world.h"

namespace marudo {
namespace {

using engine::PlayerPrefs;
using plugins::MMVibrationManager;

// Each test gets a world with audio and one SettingManager holding Sound, Vibration and GDPR
// plans, then either toggles a setting or stores a preference and runs a frame. Results are read
// from the preference store, the haptics plug-in, the listener's mute flag and the captured sound
// level. Stored values must be written before the first frame, because that is when the manager
// applies them. The haptics state is static and outlives a test, so the fixture resets it both
// before and after.
class SettingSwitchTest : public ::testing::Test {
 protected:
  SettingSwitchTest() {
    MMVibrationManager::SetHapticsActive(true);
    MMVibrationManager::ClearRecorded();
    // The peak is overwritten by each captured block, so it describes the latest one and falls to
    // 0 as soon as a block is silent.
    world.audio()->SetCapture([this](std::span<const float> block) { peak = Peak(block); });
    manager = &world.scene().CreateObject("Settings").AddComponent<SettingManager>();
    for (SettingTypeName type : {SettingTypeName::Sound, SettingTypeName::Vibration, SettingTypeName::GDPR}) {
      SettingPlan plan;
      plan.settingTypeName = type;
      // Sound and Vibration are two-state switches; GDPR is a plain button.
      plan.isToggleBtn = type != SettingTypeName::GDPR;
      manager->settingPlans.push_back(plan);
    }
  }
  ~SettingSwitchTest() override {
    MMVibrationManager::SetHapticsActive(true);
    MMVibrationManager::ClearRecorded();
  }

  // The sign is dropped before comparing: samples of -0.3 and 0.1 give 0.3. An empty block gives
  // 0.
  static float Peak(std::span<const float> block) {
    float loudest = 0.0f;
    for (float sample : block) loudest = std::max(loudest, std::abs(sample));
    return loudest;
  }
  // A long game sound on a source of its own and a one-shot beside it.
  void PlaySounds() {
    engine::AudioSource& source = world.scene().CreateObject("Doll").AddComponent<engine::AudioSource>();
    source.clip = GameSounds::Clip(GameSoundName::DollSong);
    source.Play();
    GameSounds::Play(GameSoundName::ClearFanfare);
  }

  testsupport::TestWorld world{{.frameSeconds = 1.0 / 60.0, .dataDirectory = true, .audio = true}};
  SettingManager* manager = nullptr;
  float peak = 0.0f;  // of the last frame's sound
};

TEST_F(SettingSwitchTest, VibrationOffIsStoredAndSilencesTheHapticsUntilSwitchedBackOn) {
  world.Frame();
  manager->ToggleSetting(SettingTypeName::Vibration);
  // The default of -1 is neither stored value, so a key that was never written fails the check
  // instead of passing for off.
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
  // The constructor turned the haptics on and storing the preference changes nothing by itself, so
  // the change after the frame comes from the manager's start.
  EXPECT_TRUE(MMVibrationManager::HapticsActive());
  world.Frame();
  EXPECT_FALSE(MMVibrationManager::HapticsActive());
}

TEST_F(SettingSwitchTest, SoundOffMutesAllTheGamesAudioAtOnceAndOnBringsItBack) {
  world.Frame();
  PlaySounds();
  // Twenty frames at 1/60 s are about a third of a second, enough for the sounds to be heard.
  // Without this assert the later silence would prove nothing.
  world.Frames(20);
  ASSERT_GT(peak, 0.05f);

  manager->ToggleSetting(SettingTypeName::Sound);
  EXPECT_TRUE(engine::AudioListener::muted());
  world.Frames(2);  // the first block fades out
  EXPECT_EQ(peak, 0.0f);
  GameSounds::Play(GameSoundName::Gunshot);
  world.Frame();
  EXPECT_EQ(peak, 0.0f) << "a sound started while muted is silent too";
  // The three voices are the doll song, the fanfare and the gunshot started while muted. Muting
  // silences the output but stops none of them, so they can be heard again after switching back.
  EXPECT_EQ(world.audio()->playingVoices(), 3) << "muted sounds go on underneath";

  manager->ToggleSetting(SettingTypeName::Sound);
  EXPECT_FALSE(engine::AudioListener::muted());
  world.Frames(2);
  EXPECT_GT(peak, 0.05f);
}

TEST_F(SettingSwitchTest, AStoredSoundOffStartsTheGameMuted) {
  PlayerPrefs::SetInt("1_Sound", 0);
  EXPECT_FALSE(engine::AudioListener::muted());
  world.Frame();
  EXPECT_TRUE(engine::AudioListener::muted());
  // Sounds are started after the mute was applied, so the zero peak below comes from muting and
  // not from a lack of sound.
  PlaySounds();
  world.Frames(10);
  EXPECT_EQ(peak, 0.0f);
  EXPECT_TRUE(MMVibrationManager::HapticsActive()) << "the other switch is untouched";
}

}  // namespace
}  // namespace marudo
