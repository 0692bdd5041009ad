// The game's sound while a full-screen ad is up: held where it is, silent, and picked up again
// when the ad is gone, whatever way it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "game/common/game_sounds.h"
#include "sdk/luma_sdk.h"
#include "sdk/rewarded_outcome.h"
#include "tests/game/support/game_test_world.h"

namespace gametest {
namespace {

using Tarnwell::HyperCasual::LumaSDK;
using Tarnwell::HyperCasual::RewardedOutcome;

// Plays one song in a test world and watches two things: its position, and the loudest sample of
// the latest audio block. The helpers are called in pairs, first held and then resumed, with the
// event that ends the ad between them.
class AdAudioTest : public ::testing::Test {
 protected:
  AdAudioTest() {
    game.game().SetEnabled(false);
    // The peak restarts at zero with each block, so it tells what is heard now and not the loudest
    // moment so far.
    game.world().audio()->SetCapture([this](std::span<const float> block) {
      peak = 0.0f;
      for (float sample : block) peak = std::max(peak, std::abs(sample));
    });
    game.world().Frame();
    song = &game.world().scene().CreateObject("Song").AddComponent<engine::AudioSource>();
    song->clip = marudo::GameSounds::Clip(marudo::GameSoundName::DollSong);
    song->Play();
    game.world().Frames(5);
  }

  // The ad is up for a second: the sound holds still and is silent.
  void ExpectHeldThroughASecond() {
    game.world().Frame();  // the block that fades out
    // Read only after the fading block, since the song may still advance during it. From here on
    // its position must not move at all.
    const float held = song->time();
    game.world().Seconds(1.0);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_EQ(peak, 0.0f);
    EXPECT_FLOAT_EQ(song->time(), held);
  }
  // The pause must be lifted by the ending event itself, before another frame runs. Two frames
  // later the song has to be both further on and audible, as a moving position alone would not
  // prove sound.
  void ExpectResumed() {
    const float before = song->time();
    EXPECT_FALSE(engine::AudioListener::pause());
    game.world().Frames(2);
    EXPECT_GT(song->time(), before);
    EXPECT_GT(peak, 0.05f);
  }

  GameTestWorld game;
  // Owned by the scene inside game, so it is valid only as long as that member.
  engine::AudioSource* song = nullptr;
  float peak = 0.0f;
};

struct RewardedEnding {
  std::string name;
  RewardedOutcome outcome;
};

class AdAudioRewardedTest : public AdAudioTest, public ::testing::WithParamInterface<RewardedEnding> {};

TEST_P(AdAudioRewardedTest, ARewardedVideoHoldsTheGamesSoundUntilItEnds) {
  // The video is held open so that the test decides when it ends, after the silent second, by
  // reporting the outcome itself.
  game.sdk().holdRewarded = true;
  game.scene().adManager->ShowRewardedVideo(marudo::RVTypeName::None);
  ExpectHeldThroughASecond();
  LumaSDK::ReportRewardedOutcome(GetParam().outcome);
  ExpectResumed();
}

// The three endings share one expectation: sound returns whether or not a reward was earned. The
// name becomes the test's suffix, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(AdAudioRewarded, AdAudioRewardedTest,
                         ::testing::Values(RewardedEnding{"Watched", RewardedOutcome::Success},
                                           RewardedEnding{"Failed", RewardedOutcome::Fail},
                                           RewardedEnding{"Cancelled", RewardedOutcome::Canceled}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdAudioTest, AnInterstitialHoldsTheGamesSoundFromShownToClosed) {
  LumaSDK::InterstitialDisplayEvent.Invoke();
  ExpectHeldThroughASecond();
  LumaSDK::InterstitialCloseEvent.Invoke();
  ExpectResumed();

  // A second showing ends in failure with no close event, so the fail event alone has to release
  // the sound.
  LumaSDK::InterstitialDisplayEvent.Invoke();
  EXPECT_TRUE(engine::AudioListener::pause());
  LumaSDK::InterstitialFailEvent.Invoke();
  ExpectResumed();
}

}  // namespace
}  // namespace gametest
