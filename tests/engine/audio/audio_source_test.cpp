/*
 * Plays constant-level clips through a test world with audio enabled and reads the result from the
 * rendered samples. The fixture captures the block of each frame into last, so a test sets up
 * sources, advances frames and compares the final sample pair with level times gain. Because the
 * signal is constant, loudness, overlap and silence can be checked as plain sums. Timing rests on
 * 60 frames per second: one frame is 735 sample frames at 44100 Hz.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// A constant signal: whatever the interpolation, every output sample is level × gain.
std::shared_ptr<AudioClip> Level(float level, float seconds, std::string name = "level") {
  // The clip rate equals the output rate implied by 735 samples per frame, so 0.1 s gives 4410
  // samples, exactly six frames.
  return AudioClip::Create(std::move(name), std::vector<float>(static_cast<std::size_t>(seconds * 44100), level), 1, 44100);
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : world(Settings()) {
    // The span is copied because the tests read the block after the frame that produced it has
    // finished.
    world.audio()->SetCapture([this](std::span<const float> block) { last.assign(block.begin(), block.end()); });
  }
  // Static because it runs while world is being initialised, before the fixture's members exist.
  static testsupport::TestWorldSettings Settings() {
    testsupport::TestWorldSettings settings;
    settings.audio = true;
    return settings;
  }

  // Automatic start is turned off so that a test can set the clip and other fields first and
  // choose when to call Play.
  AudioSource& Source(Vector3 at = {}) {
    GameObject& object = world.scene().CreateObject("source");
    object.transform().SetPosition(at);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.playOnAwake = false;
    return source;
  }
  AudioListener& Listener() {
    GameObject& object = world.scene().CreateObject("ears");
    return object.AddComponent<AudioListener>();
  }
  // Left and right of the last frame's final sample.
  float LastLeft() const { return last.at(last.size() - 2); }
  // Before a block has been captured, last is empty, the index wraps around and at() throws
  // instead of reading out of bounds.
  float LastRight() const { return last.at(last.size() - 1); }
  // Requires exact zeros over the whole block, not just at its end. An empty last also counts as
  // silent, so a test has to render a frame for the answer to mean anything.
  bool LastSilent() const {
    for (float sample : last) {
      if (sample != 0.0f) return false;
    }
    return true;
  }

  testsupport::TestWorld world;
  std::vector<float> last;
};

// The expected values are gains per ear, without the clip's own level; the test multiplies them by
// 0.5.
struct PlacedCase {
  std::string name;
  Vector3 sourcePosition;
  float spatialBlend;
  float expectedLeft;
  float expectedRight;
};

class AudioPlacementTest : public AudioTest, public ::testing::WithParamInterface<PlacedCase> {};

// Beyond minDistance the gain falls as minDistance / distance, and within it stays at 1. Pan
// lowers the far ear and leaves the near one alone, so a centred sound has full gain in both ears.
// A source at x = 4 has gain 1/4 and pan +1, giving 0 left and 0.25 right.
TEST_P(AudioPlacementTest, APlayedClipReachesTheMixerWithTheGainOfItsDistanceAndPan) {
  Listener();  // at the origin, right along +x
  AudioSource& source = Source(GetParam().sourcePosition);
  source.clip = Level(0.5f, 1.0f);
  source.spatialBlend = GetParam().spatialBlend;
  source.minDistance = 1.0f;
  source.Play();
  world.Frames(2);
  EXPECT_NEAR(LastLeft(), 0.5f * GetParam().expectedLeft, 1e-4f);
  EXPECT_NEAR(LastRight(), 0.5f * GetParam().expectedRight, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    AudioPlacement, AudioPlacementTest,
    ::testing::Values(PlacedCase{"AheadTwiceTheNearDistanceIsHalfAsLoud", {0, 0, 2}, 1.0f, 0.5f, 0.5f},
                      PlacedCase{"WithinTheNearDistanceIsFullVolume", {0, 0, 0.5f}, 1.0f, 1.0f, 1.0f},
                      PlacedCase{"FarRightIsQuietAndOnlyInTheRightEar", {4, 0, 0}, 1.0f, 0.0f, 0.25f},
                      PlacedCase{"CloseLeftIsOnlyInTheLeftEar", {-1, 0, 0}, 1.0f, 1.0f, 0.0f},
                      PlacedCase{"AnUnplacedSoundIgnoresDistance", {40, 0, 0}, 0.0f, 1.0f, 1.0f},
                      // Half placed: gain 1 + (0.25 - 1) / 2, pan +1 / 2.
                      PlacedCase{"HalfPlacedMixesBoth", {4, 0, 0}, 0.5f, 0.625f * 0.5f, 0.625f}),
    [](const ::testing::TestParamInfo<PlacedCase>& info) { return info.param.name; });

// Uses the default near distance: full level at distance 1, then a quarter of it at distance 4,
// 0.5 / 4 = 0.125.
TEST_F(AudioTest, AMovingSourceIsFollowedFrameByFrame) {
  Listener();
  AudioSource& source = Source({0, 0, 1});
  source.clip = Level(0.5f, 2.0f);
  source.spatialBlend = 1.0f;
  source.Play();
  world.Frames(2);
  EXPECT_NEAR(LastLeft(), 0.5f, 1e-4f);
  source.transform().SetPosition({0, 0, 4});
  world.Frames(2);
  EXPECT_NEAR(LastLeft(), 0.125f, 1e-4f);
  EXPECT_NEAR(LastRight(), 0.125f, 1e-4f);
}

// With a listener at the origin this source would be at an eighth of its level and in the right
// ear alone; without one, both ears get the full level.
TEST_F(AudioTest, WithoutAListenerPlacedSoundsPlayUnplaced) {
  AudioSource& source = Source({8, 0, 0});
  source.clip = Level(0.5f, 1.0f);
  source.spatialBlend = 1.0f;
  source.Play();
  world.Frames(2);
  EXPECT_NEAR(LastLeft(), 0.5f, 1e-4f);
  EXPECT_NEAR(LastRight(), 0.5f, 1e-4f);
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClipWhilePlayRestarts) {
  AudioSource& source = Source();
  source.clip = Level(0.125f, 1.0f);
  source.Play();
  source.PlayOneShot(Level(0.25f, 1.0f));
  source.PlayOneShot(Level(0.25f, 1.0f), 0.5f);
  world.Frame();
  // The clip, a full one-shot and a one-shot at half volume add up to 0.5 on three voices.
  EXPECT_NEAR(LastLeft(), 0.125f + 0.25f + 0.125f, 1e-4f);
  EXPECT_EQ(world.audio()->playingVoices(), 3);

  source.Play();  // cuts the clip, not the one-shots
  world.Frame();
  // If Play left the old clip running there would be four voices and 0.625; if it cut the
  // one-shots, one voice and 0.125.
  EXPECT_NEAR(LastLeft(), 0.5f, 1e-4f);
  EXPECT_EQ(world.audio()->playingVoices(), 3);
}

TEST_F(AudioTest, AClipEndsOnItsOwnAndStopEndsEverything) {
  AudioSource& source = Source();
  source.clip = Level(0.5f, 0.1f);
  source.Play();
  world.Frame();
  EXPECT_TRUE(source.isPlaying());
  world.Frames(6);  // 0.1 s of clip is six frames at 60 fps
  EXPECT_FALSE(source.isPlaying());
  // The clip's 4410 samples fill six blocks exactly, so the seventh must be entirely zero.
  EXPECT_TRUE(LastSilent());

  source.loop = true;
  source.Play();
  source.PlayOneShot(Level(0.25f, 5.0f));
  // Half a second is five lengths of the clip, so it has looped by now, and the five-second
  // one-shot is still sounding too.
  world.Frames(30);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  world.Frame();
  EXPECT_FALSE(source.isPlaying());
  // The whole block is zero after one frame: Stop takes effect without the fade that muting has.
  EXPECT_TRUE(LastSilent());
}

TEST_F(AudioTest, PitchSpeedsPlaybackUp) {
  AudioSource& source = Source();
  source.clip = Level(0.5f, 1.0f);
  source.pitch = 2.0f;
  source.Play();
  world.Frames(15);  // a quarter second
  // time() counts clip seconds, not elapsed ones: 0.25 s at pitch 2 is 0.5 s. After 31 frames it
  // would be about 1.03 s, past the end.
  EXPECT_NEAR(source.time(), 0.5f, 0.01f);
  world.Frames(16);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, MuteSilencesEverythingAtOnceWhileTheSoundsGoOn) {
  AudioSource& first = Source();
  first.clip = Level(0.25f, 2.0f);
  first.Play();
  AudioSource::PlayClipAtPoint(Level(0.25f, 2.0f), {3, 0, 0});
  world.Frames(3);
  // There is no listener, so the clip at x = 3 is not attenuated and the two sum to 0.25 + 0.25.
  ASSERT_NEAR(LastLeft(), 0.5f, 1e-4f);
  const float before = first.time();

  AudioListener::SetMuted(true);
  world.Frame();  // the block that fades out
  world.Frame();
  EXPECT_TRUE(LastSilent());
  EXPECT_EQ(world.audio()->playingVoices(), 2);
  EXPECT_GT(first.time(), before);

  AudioListener::SetMuted(false);
  world.Frames(2);
  EXPECT_NEAR(LastLeft(), 0.5f, 1e-4f);
}

TEST_F(AudioTest, PauseHoldsEveryVoiceWhereItIs) {
  AudioSource& source = Source();
  source.clip = Level(0.5f, 2.0f);
  source.Play();
  world.Frames(10);
  AudioListener::SetPause(true);
  // One frame lets the pause take hold before the position is sampled for comparison.
  world.Frame();
  const float held = source.time();
  world.Frames(30);
  EXPECT_TRUE(LastSilent());
  EXPECT_FLOAT_EQ(source.time(), held);
  // A paused source still reports that it is playing, so isPlaying cannot be used to detect a
  // pause.
  EXPECT_TRUE(source.isPlaying());
  AudioListener::SetPause(false);
  world.Frames(2);
  EXPECT_GT(source.time(), held);
  EXPECT_NEAR(LastLeft(), 0.5f, 1e-4f);
}

TEST_F(AudioTest, ADestroyedSourceEndsItsSounds) {
  AudioSource& source = Source();
  source.clip = Level(0.5f, 2.0f);
  source.Play();
  source.PlayOneShot(Level(0.25f, 2.0f));
  world.Frame();
  ASSERT_EQ(world.audio()->playingVoices(), 2);
  // The source reference must not be used from here on; the checks go through the audio system
  // instead.
  Destroy(&source.gameObject());
  world.Frames(2);
  EXPECT_EQ(world.audio()->playingVoices(), 0);
  EXPECT_TRUE(LastSilent());
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenTheSourceIsCreated) {
  GameObject& object = world.scene().CreateObject("awake");
  // The object is inactive while the component is added, so the clip can be assigned before
  // activation triggers the automatic start. Deactivating it later ends the sound.
  object.SetActive(false);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = Level(0.5f, 1.0f);
  object.SetActive(true);
  world.Frame();
  EXPECT_TRUE(source.isPlaying());
  object.SetActive(false);
  world.Frame();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, AThousandOneShotsInOneFrameKeepTheMixGoingWithTheNewestVoices) {
  AudioSystem& audio = *world.audio();
  std::vector<VoiceHandle> handles;
  for (int i = 0; i < 1000; ++i) {
    VoiceRequest request;
    // At 0.01 per voice the sum stays within full scale for up to 100 voices, so the mixer's
    // limiting does not disturb the level check. The distinct names let one play be counted.
    request.clip = Level(0.01f, 1.0f, "shot-" + std::to_string(i));
    handles.push_back(audio.Play(request));
  }
  world.Frame();
  ASSERT_EQ(last.size(), 2u * 735u);
  EXPECT_EQ(audio.playingVoices(), audio.maxVoices());
  // The survivors are the last ones asked for: the oldest were stolen first.
  for (int i = 0; i < 1000; ++i) {
    // With 32 voices, for example, shots 968 to 999 would survive.
    EXPECT_EQ(audio.IsPlaying(handles[static_cast<std::size_t>(i)]), i >= 1000 - audio.maxVoices()) << "one-shot " << i;
  }
  EXPECT_NEAR(LastLeft(), 0.01f * static_cast<float>(audio.maxVoices()), 1e-4f);
  EXPECT_EQ(audio.CountPlays("shot-999"), 1);
  world.Frames(70);
  EXPECT_EQ(audio.playingVoices(), 0);
}

TEST_F(AudioTest, AClipThatFailsToDecodeLogsOnceAndPlaysAsSilence) {
  // The RIFF tag is present but the bytes end before the WAVE tag. FromWav still returns a clip,
  // in the Failed state, and logs the error itself.
  const std::vector<std::uint8_t> garbage = {'R', 'I', 'F', 'F', 1, 2, 3};
  std::shared_ptr<AudioClip> broken = AudioClip::FromWav("Sounds/Broken", garbage);
  EXPECT_EQ(broken->loadState(), AudioDataLoadState::Failed);
  EXPECT_EQ(world.log().Count(LogType::Error, "AudioClip: cannot decode 'Sounds/Broken' (not a RIFF/WAVE file); it plays as silence"), 1);

  AudioSource& source = Source();
  source.clip = broken;
  source.Play();
  source.PlayOneShot(broken);
  world.Frames(2);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(LastSilent());
  // Playing the broken clip twice adds no further error to the one from decoding.
  EXPECT_EQ(world.log().Messages(LogType::Error).size(), 1u);
}

}  // namespace
