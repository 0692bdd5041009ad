/*
 * Makes audio initialisation fail by naming a missing SDL driver, then drives a clip through the
 * test world's frames to show that playback time still advances and that the failure is reported
 * in a single warning.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// Points SDL at an audio driver that does not exist while alive.
class NoAudioDriver {
 public:
  NoAudioDriver() { setenv("SDL_AUDIODRIVER", "marudo-no-such-driver", 1); }
  ~NoAudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(AudioDevice, WithoutADeviceOneWarningAndTheNullDeviceStillPlays) {
  testsupport::TestWorld world;
  // Declared before the AudioSystem so the variable is already set when that constructor runs.
  const NoAudioDriver noDriver;
  AudioSystemSettings settings;
  settings.useDevice = true;
  AudioSystem audio(settings);
  world.loop().AddSystem(&audio);
  EXPECT_FALSE(audio.usingDevice());
  const std::vector<std::string> warnings = world.log().Messages(LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].starts_with("AudioSystem: no audio device (")) << warnings[0];
  EXPECT_TRUE(warnings[0].ends_with("); sound goes to the null device and the game plays on")) << warnings[0];

  GameObject& object = world.scene().CreateObject("source");
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = AudioClip::Create("tone", std::vector<float>(44100, 0.5f), 1, 44100);
  source.Play();
  world.Frames(30);
  EXPECT_TRUE(source.isPlaying());
  // Thirty frames at 60 per second are half of the one-second clip; the 31 that follow take it
  // past its end.
  EXPECT_NEAR(source.time(), 0.5f, 0.02f);
  world.Frames(31);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(world.log().Messages(LogType::Warning).size(), 1u);
  // The loop was given a pointer to a local that is destroyed before world, so it is detached
  // first.
  world.loop().RemoveSystem(&audio);
}

}  // namespace
