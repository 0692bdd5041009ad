// What the red-light round sounds like: the doll's song over the green light, fitted to end
// at the turn; a gunshot and a body fall for every ball; the player's steps following the run.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "game/common/game_sounds.h"
#include "game/contestants/participant_selection.h"
#include "game/rounds/mugungwha/mugungwha_footsteps.h"
#include "tests/game/rounds/mugungwha/mugungwha_game.h"

namespace mugungwhatest {
namespace {

using marudo::LightTxtProgressStatusName;
using marudo::ParticipantState;

class MugungwhaSoundTest : public ::testing::Test {
 protected:
  engine::AudioSource* Song() const {
    return game.MugungwhaRound()->detectorDevil->GetComponent<engine::AudioSource>();
  }
  std::int64_t Plays(marudo::GameSoundName name) {
    return game.world().audio()->CountPlays(marudo::GameSounds::ResourcePath(name));
  }
  int Dead() const {
    return static_cast<int>(
        marudo::StaticMethod::GetParticipants(game.MugungwhaRound()->nowTotalParticipants, ParticipantState::Dead).size());
  }
  LightTxtProgressStatusName Light() const { return game.Light(); }
  void Frame() { game.world().Frame(); }
  void Frames(int count) { game.world().Frames(count); }
  bool RunUntil(const std::function<bool()>& done, int frames) { return game.RunUntil(done, frames); }

  MugungwhaGame game;
};

TEST_F(MugungwhaSoundTest, TheSongStartsWithTheGreenLightAndEndsAsTheHeadTurns) {
  ASSERT_TRUE(game.StartPlay());
  Frame();
  ASSERT_NE(Song(), nullptr);
  EXPECT_TRUE(Song()->isPlaying());
  EXPECT_EQ(Light(), LightTxtProgressStatusName::GreenLight);
  EXPECT_EQ(Plays(marudo::GameSoundName::DollSong), 1);

  // Frame by frame to the turn: the tune is at its last notes when it is cut.
  float lastTime = 0.0f;
  float lastPitch = 1.0f;
  while (Light() != LightTxtProgressStatusName::RedLight) {
    ASSERT_TRUE(Song()->isPlaying()) << "the song runs the whole green light";
    lastTime = Song()->time();
    lastPitch = Song()->pitch;
    Frame();
    ASSERT_LT(engine::Time::frameCount(), 2000);
  }
  EXPECT_FALSE(Song()->isPlaying());
  const float length = Song()->clip->length();
  EXPECT_NEAR(lastTime, length, 3.0f * lastPitch / 60.0f);
  EXPECT_NE(lastPitch, 1.0f) << "the rest of the tune was fitted to the song's duration";
  EXPECT_EQ(Plays(marudo::GameSoundName::HeadTurn), 1);

  ASSERT_TRUE(RunUntil([&] { return Light() == LightTxtProgressStatusName::GreenLight; }, 600));
  Frame();
  EXPECT_TRUE(Song()->isPlaying()) << "and again at the next green light";
  EXPECT_EQ(Plays(marudo::GameSoundName::DollSong), 2);
}

TEST_F(MugungwhaSoundTest, EveryBallShotIsOneGunshotAndOneBodyFall) {
  ASSERT_TRUE(game.StartPlay());
  // The player stands still; the crowd's runners are caught at the first red light.
  ASSERT_TRUE(RunUntil([&] { return Dead() > 0; }, 1200));
  ASSERT_TRUE(RunUntil([&] { return Light() == LightTxtProgressStatusName::GreenLight; }, 600));
  game.world().Seconds(0.5);  // the last balls land
  const int dead = Dead();
  EXPECT_GT(dead, 0);
  EXPECT_EQ(Plays(marudo::GameSoundName::Gunshot), dead);
  EXPECT_EQ(Plays(marudo::GameSoundName::BodyFall), dead);
}

TEST_F(MugungwhaSoundTest, TheFootstepsFollowThePlayersRunAndStopWithIt) {
  ASSERT_TRUE(game.StartPlay());
  Frames(10);
  EXPECT_EQ(Plays(marudo::GameSoundName::Footstep), 0) << "standing still is silent";

  game.Press();
  Frames(30);  // up to full speed
  const float fromZ = game.Player().transform().position().z;
  const std::int64_t fromSteps = Plays(marudo::GameSoundName::Footstep);
  Frames(40);
  const float ran = game.Player().transform().position().z - fromZ;
  const std::int64_t steps = Plays(marudo::GameSoundName::Footstep) - fromSteps;
  ASSERT_GT(ran, 5.0f);
  EXPECT_NEAR(static_cast<float>(steps), ran / marudo::MugungwhaFootsteps::kStride, 1.0f);

  game.Release();
  Frames(40);  // slid to a halt
  const std::int64_t stopped = Plays(marudo::GameSoundName::Footstep);
  Frames(30);
  EXPECT_EQ(Plays(marudo::GameSoundName::Footstep), stopped);
}

}  // namespace
}  // namespace mugungwhatest
