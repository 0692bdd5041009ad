/*
 * Plays made-up videos through VideoPlayer and checks its events, frame number and output pixels.
 * The decoder factory is shared by all players, so a test installs a scripted decoder before
 * playing and TearDown removes it. The player opens the decoder while the world runs frames, and
 * its events land in the fixture's lists and counters. Each decoded frame is filled with its own
 * index, so a pixel of the target tells which frame is showing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render_texture.h"
#include "engine/render/video_player.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// A 2x1 video whose frame i is filled with the grey level i, at 10 frames per second.
class ScriptedDecoder : public IVideoDecoder {
 public:
  // `opened` is not owned and may be null; otherwise it has to outlive the decoder.
  explicit ScriptedDecoder(int frames, std::vector<std::string>* opened) : frames_(frames), opened_(opened) {}

  VideoOpenResult Open(const std::string& path) override {
    if (opened_ != nullptr) opened_->push_back(path);
    // A path containing "missing" stands for a file that cannot be opened.
    if (path.find("missing") != std::string::npos) return {false, {}, "no such file"};
    return {true, VideoInfo{2, 1, 10.0, frames_}, {}};
  }
  VideoFrameStatus ReadFrame(std::vector<Color32>& pixels) override {
    if (next_ >= frames_) return VideoFrameStatus::End;
    // The level is the frame's index held in one byte, so up to 256 frames stay distinct.
    const auto level = static_cast<std::uint8_t>(next_++);
    pixels.assign(2, Color32(level, level, level, 255));
    return VideoFrameStatus::Ready;
  }
  bool Rewind() override {
    next_ = 0;
    return true;
  }

 private:
  int frames_;
  int next_ = 0;
  std::vector<std::string>* opened_;
};

class VideoPlayerTest : public ::testing::Test {
 protected:
  // The installed factory captures this fixture. Left in place, it would point at a destroyed
  // object, and the test without a decoder would find one.
  void TearDown() override { VideoPlayer::SetDecoderFactory(nullptr); }

  void InstallDecoder(int frames) {
    // Every call makes a new decoder starting at frame 0, while all of them log to the same list.
    VideoPlayer::SetDecoderFactory([this, frames] { return std::make_unique<ScriptedDecoder>(frames, &opened); });
  }

  VideoPlayer& MakePlayer(const std::string& url) {
    auto& player = world.scene().CreateObject("Ad").AddComponent<VideoPlayer>();
    // Switched off before the URL is set, because a player that plays on awake starts as soon as
    // it has one.
    player.playOnAwake = false;
    player.source = VideoSource::Url;
    player.renderMode = VideoRenderMode::RenderTexture;
    player.audioOutputMode = VideoAudioOutputMode::None;
    player.targetTexture = target;
    player.SetUrl(url);
    player.errorReceived.Add([this](VideoPlayer&, const std::string& message) { errors.push_back(message); });
    player.loopPointReached.Add([this](VideoPlayer&) { ++ends; });
    player.prepareCompleted.Add([this](VideoPlayer&) { ++prepared; });
    return player;
  }

  // Reads the far corner of the 4x2 target, so the 2x1 frame has to be stretched over all of it to
  // be seen here.
  int Shown() const { return target->colorBuffer()->GetPixel32(3, 1).r; }

  // Half the length of a video frame: two world frames advance the video by one.
  testsupport::TestWorld world{{.frameSeconds = 0.05}};
  std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(4, 2);
  std::vector<std::string> opened;
  std::vector<std::string> errors;
  int ends = 0;
  int prepared = 0;
};

TEST_F(VideoPlayerTest, WithoutADecoderPreparingReportsAnErrorThatNamesTheFix) {
  VideoPlayer& player = MakePlayer("/videos/ad.mp4");
  player.Prepare();
  world.Frame();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("VideoPlayer::SetDecoderFactory"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("/videos/ad.mp4"), std::string::npos);
  EXPECT_FALSE(player.isPrepared());
  EXPECT_EQ(prepared, 0);
  // The failure is reported once and not again on later frames.
  world.Frames(3);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(VideoPlayerTest, APlayedVideoFillsTheTargetFrameByFrameAndEndsOnce) {
  InstallDecoder(3);
  VideoPlayer& player = MakePlayer("file:///videos/ad.mp4");
  player.Play();
  world.Frame();
  EXPECT_EQ(opened, (std::vector<std::string>{"/videos/ad.mp4"}));
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(player.isPlaying());
  // The first world frame opens the video and shows frame 0; playing time counts from there.
  EXPECT_EQ(player.frame(), 0);
  EXPECT_EQ(Shown(), 0);
  world.Frames(2);  // 0.1 s at 10 frames per second
  EXPECT_EQ(player.frame(), 1);
  EXPECT_EQ(Shown(), 1);
  // Eight frames after the first make 0.4 s, past the video's 0.3 s.
  world.Frames(6);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(Shown(), 2);  // the last frame stays up
  world.Frames(6);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, ALoopingVideoReportsEveryPassAndStartsOver) {
  InstallDecoder(3);
  VideoPlayer& player = MakePlayer("/videos/ad.mp4");
  player.isLooping = true;
  player.Play();
  // The leading 1 opens the video. Each pass then takes 0.3 / 0.05 = 6 world frames.
  world.Frames(1 + 6 * 2 + 1);  // two passes of 0.3 s, then the first frame of the third
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.frame(), 0);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(VideoPlayerTest, ChangingTheUrlOfAnAutoPlayingPlayerPlaysTheNewVideo) {
  InstallDecoder(30);
  // MakePlayer would turn playOnAwake off, so the player is built by hand.
  auto& player = world.scene().CreateObject("Ad").AddComponent<VideoPlayer>();
  player.source = VideoSource::Url;
  world.Frame();  // playOnAwake waits quietly for a URL
  EXPECT_TRUE(opened.empty());
  player.SetUrl("/videos/first.mp4");
  world.Frame();
  EXPECT_TRUE(player.isPlaying());
  player.SetUrl("/videos/second.mp4");
  // A new URL drops the prepared video at once; the next frame opens the new one.
  EXPECT_FALSE(player.isPrepared());
  world.Frame();
  EXPECT_EQ(opened, (std::vector<std::string>{"/videos/first.mp4", "/videos/second.mp4"}));
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.frame(), 0);
  ASSERT_NE(player.texture(), nullptr);
  // No target texture was assigned, so the width is the video's own 2 pixels.
  EXPECT_EQ(player.texture()->width(), 2);
}

TEST_F(VideoPlayerTest, AFileTheDecoderCannotOpenIsReportedWithItsReason) {
  InstallDecoder(3);
  VideoPlayer& player = MakePlayer("/videos/missing.mp4");
  player.Play();
  world.Frame();
  ASSERT_EQ(errors.size(), 1u);
  // The decoder's reason is carried into the player's message.
  EXPECT_NE(errors[0].find("no such file"), std::string::npos) << errors[0];
  EXPECT_FALSE(player.isPlaying());
  // Stop may follow a failed open and leaves the player unprepared.
  player.Stop();
  EXPECT_FALSE(player.isPrepared());
}

}  // namespace
