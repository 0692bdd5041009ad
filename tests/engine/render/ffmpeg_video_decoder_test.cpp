// Real files made at test time by the ffmpeg command-line tool, decoded by FFmpeg's libraries:
// frame counts, the end of the stream, looping, rewinding, row order and files that are not
// videos. Skipped, with the reason, where the ffmpeg tool is missing.
#include "engine/render/video/ffmpeg_video_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/video/ffmpeg_video_player_decoder.h"
#include "engine/render/video_player.h"
#include "tests/support/test_world.h"

namespace {

using engine::Color32;
using engine::FfmpegVideoDecoder;
using engine::FfmpegVideoPlayerDecoder;
using engine::VideoFrameStatus;

namespace fs = std::filesystem;

// These repeat the size, rate and length given to ffmpeg for counted.mp4 in SetUpTestSuite, so
// both places must change together.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 10;  // one second at 10 frames per second

// The clips are made once for the whole suite and shared through static members, while each test
// opens its own decoder on them. Any problem in making them is kept as text in skipReason_, which
// turns every test of the suite into a skip instead of a failure.
class FfmpegVideoDecoderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A shell that cannot find the tool returns a non-zero status. Returning before dir_ is set
    // leaves it empty, which TearDownTestSuite takes to mean that there is nothing to remove.
    if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) {
      skipReason_ = "the ffmpeg command-line tool is not installed (apt-get install ffmpeg); it makes the test videos";
      return;
    }
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    dir_ = fs::temp_directory_path() / ("marudo-video-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const std::string x264 = " -pix_fmt yuv420p -c:v libx264 -y ";
    // The chain stops at the first clip that fails. The frame counts the tests expect are rate
    // times length: 10 × 1 = 10 for counted.mp4 and 10 × 0.5 = 5 for wide_halves.mp4.
    const bool made =
        Make("-f lavfi -i testsrc=size=64x48:rate=10 -t 1" + x264 + Path("counted.mp4")) &&
        // Red over the top half of a blue picture.
        Make("-f lavfi -i color=c=blue:size=64x48:rate=10 -vf drawbox=x=0:y=0:w=64:h=24:color=red:t=fill -t 0.3" +
             x264 + Path("halves.mp4")) &&
        // 360 pixels, a row width the frame converter's vectors do not divide.
        Make("-f lavfi -i color=c=blue:size=360x40:rate=10 -vf drawbox=x=0:y=0:w=360:h=20:color=red:t=fill -t 0.5" +
             x264 + Path("wide_halves.mp4")) &&
        Make("-f lavfi -i sine=frequency=440:duration=0.2 -y " + Path("tone.wav"));
    if (!made) {
      skipReason_ = "the ffmpeg tool could not make the test videos (is libx264 in this build of ffmpeg?)";
      return;
    }
    std::ofstream garbage(Path("garbage.mp4"), std::ios::binary);
    // The bytes follow a fixed formula (0, 138, 25, ...), so every run tries to open exactly the
    // same garbage.
    for (int i = 0; i < 4096; ++i) garbage.put(static_cast<char>((i * 7919) % 251));
  }

  static void TearDownTestSuite() {
    // With an error code, remove_all reports trouble here instead of throwing, so a failed
    // clean-up does not fail the suite.
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  void SetUp() override {
    // A skip raised in SetUp keeps the body of the test from running, so no test opens a clip that
    // was not made.
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
  }

  static std::string Path(const std::string& name) { return (dir_ / name).string(); }

  static bool Make(const std::string& arguments) {
    // Success is judged by the exit status alone, since all output is discarded. The -nostdin
    // option keeps ffmpeg from reading the terminal input of the test run.
    return std::system(("ffmpeg -v error -nostdin " + arguments + " > /dev/null 2>&1").c_str()) == 0;
  }

  // The two lists run in parallel: indices[i] is the number the decoder gave to frames[i].
  struct Decoded {
    std::vector<std::vector<Color32>> frames;
    std::vector<int> indices;
  };

  // Polls as the main thread would: never waiting on the decoder, sleeping between frames.
  static Decoded PollUntilFinished(FfmpegVideoDecoder& decoder) {
    Decoded decoded;
    // The deadline bounds the loop, so a decoder that never finishes fails the expectation below
    // instead of hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<Color32> pixels;
    int index = -1;
    while (!decoder.finished() && std::chrono::steady_clock::now() < deadline) {
      // A false result does not tell a frame that is not ready yet from the end of the stream; the
      // loop condition tells them apart by asking finished().
      if (decoder.TryTakeFrame(pixels, index)) {
        decoded.frames.push_back(pixels);
        decoded.indices.push_back(index);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    EXPECT_TRUE(decoder.finished()) << "the decoder did not finish within 20 s";
    return decoded;
  }

  // Uses the waiting call, so no sleeping or polling is needed. It stops early when TakeFrame
  // returns false, so the result may hold fewer than count frames, and callers check the indices
  // or the size before they index into it.
  static Decoded Take(FfmpegVideoDecoder& decoder, int count) {
    Decoded decoded;
    std::vector<Color32> pixels;
    int index = -1;
    for (int i = 0; i < count && decoder.TakeFrame(pixels, index); ++i) {
      decoded.frames.push_back(pixels);
      decoded.indices.push_back(index);
    }
    return decoded;
  }

  // The upper end is left out: Range(0, 3) gives 0, 1, 2.
  static std::vector<int> Range(int from, int to) {
    std::vector<int> values;
    for (int i = from; i < to; ++i) values.push_back(i);
    return values;
  }

  // These have to be static because the suite's set-up runs before any fixture object exists, and
  // GoogleTest builds a new fixture object for each test.
  static inline fs::path dir_;
  static inline std::string skipReason_;
};

TEST_F(FfmpegVideoDecoderTest, OpenReportsTheStreamsSizeRateAndLength) {
  FfmpegVideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(Path("counted.mp4"), false)) << decoder.error();
  EXPECT_TRUE(decoder.isOpen());
  EXPECT_EQ(decoder.info().width, kWidth);
  EXPECT_EQ(decoder.info().height, kHeight);
  EXPECT_DOUBLE_EQ(decoder.info().frameRate, 10.0);
  EXPECT_EQ(decoder.info().frameCount, kFrames);
  // The tolerance is half a frame at 10 frames per second.
  EXPECT_NEAR(decoder.duration(), 1.0, 0.05);
}

TEST_F(FfmpegVideoDecoderTest, DecodesEveryFrameInOrderAndThenFinishesWhenNotLooping) {
  FfmpegVideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(Path("counted.mp4"), false)) << decoder.error();
  const Decoded decoded = PollUntilFinished(decoder);
  EXPECT_EQ(decoded.indices, Range(0, kFrames)) << "the last frames stay in the decoder unless it is flushed";
  for (const auto& frame : decoded.frames) ASSERT_EQ(frame.size(), std::size_t(kWidth * kHeight));
  // The test pattern changes with time, so equal first and last pictures would mean that one frame
  // was handed out again and again under new indices.
  EXPECT_NE(decoded.frames.front(), decoded.frames.back());
  EXPECT_EQ(decoder.error(), "");
  std::vector<Color32> pixels;
  int index = -1;
  // After the end neither call may deliver a frame, and the waiting one must return at once, as no
  // further frame will come to wake it.
  EXPECT_FALSE(decoder.TryTakeFrame(pixels, index));
  EXPECT_FALSE(decoder.TakeFrame(pixels, index)) << "a finished decoder does not wait";
}

TEST_F(FfmpegVideoDecoderTest, LoopingGoesOnPastTheEndWithTheSameFramesAgain) {
  FfmpegVideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(Path("counted.mp4"), true)) << decoder.error();
  // Twenty-five frames cover two whole passes and half of a third, so the stream's end is crossed
  // twice. The index starts again from 0 on each pass rather than counting on to 24.
  const Decoded decoded = Take(decoder, 2 * kFrames + 5);
  std::vector<int> expected = Range(0, kFrames);
  for (int i : Range(0, kFrames)) expected.push_back(i);
  for (int i : Range(0, 5)) expected.push_back(i);
  ASSERT_EQ(decoded.indices, expected);
  EXPECT_FALSE(decoder.finished());
  // Frame i of the first pass is compared with frame i of the second, ten places later. The ASSERT
  // above guarantees that both exist.
  for (int i = 0; i < kFrames; ++i) EXPECT_EQ(decoded.frames[i], decoded.frames[i + kFrames]) << "frame " << i;
}

TEST_F(FfmpegVideoDecoderTest, RewindStartsAgainFromTheFirstFrameMidwayAndAfterTheEnd) {
  FfmpegVideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(Path("counted.mp4"), false)) << decoder.error();
  // Stopping after three of ten frames makes the first rewind happen in midstream. Any frame
  // decoded ahead before the rewind must be dropped, or the next pass would not begin at index 0.
  const Decoded firstPass = Take(decoder, 3);
  ASSERT_EQ(firstPass.indices, Range(0, 3));

  ASSERT_TRUE(decoder.Rewind());
  const Decoded whole = PollUntilFinished(decoder);
  ASSERT_EQ(whole.indices, Range(0, kFrames));
  EXPECT_EQ(whole.frames[0], firstPass.frames[0]);
  EXPECT_EQ(whole.frames[2], firstPass.frames[2]);

  // This rewind comes after the end was reached, so it also has to clear the finished state before
  // frames can flow again.
  ASSERT_TRUE(decoder.Rewind());
  EXPECT_FALSE(decoder.finished());
  const Decoded again = Take(decoder, 1);
  ASSERT_EQ(again.indices, Range(0, 1));
  EXPECT_EQ(again.frames[0], firstPass.frames[0]);
}

TEST_F(FfmpegVideoDecoderTest, FramesStartWithTheBottomRow) {
  FfmpegVideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(Path("halves.mp4"), false)) << decoder.error();
  const Decoded decoded = Take(decoder, 1);
  ASSERT_EQ(decoded.frames.size(), 1u);
  const std::vector<Color32>& pixels = decoded.frames[0];
  // Samples the middle column of the third row from each end: pixel 2 × 64 + 32 = 160 and pixel 45
  // × 64 + 32 = 2912. Both lie well away from the border between the colours, where compression
  // blurs them. The clip has red on top, so blue in the early rows proves that row 0 is the bottom
  // one.
  const Color32 bottom = pixels[std::size_t(2 * kWidth + kWidth / 2)];
  const Color32 top = pixels[std::size_t((kHeight - 3) * kWidth + kWidth / 2)];
  // The limits are loose because the colours have been through YUV conversion and lossy
  // compression and do not come back as exactly 255 and 0.
  EXPECT_GT(bottom.b, 200) << bottom;
  EXPECT_LT(bottom.r, 60) << bottom;
  EXPECT_GT(top.r, 200) << top;
  EXPECT_LT(top.b, 60) << top;
  EXPECT_EQ(top.a, 255);
}

TEST_F(FfmpegVideoDecoderTest, ARowWidthTheConverterDoesNotDivideKeepsEveryPixelInItsFrame) {
  constexpr int kWide = 360;
  constexpr int kLow = 40;
  FfmpegVideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(Path("wide_halves.mp4"), false)) << decoder.error();
  std::vector<Color32> pixels;
  int index = -1;
  int frames = 0;
  while (decoder.TakeFrame(pixels, index)) {
    ++frames;
    // A frame must hold exactly 360 × 40 pixels, without any padding the converter may need at the
    // end of its rows.
    ASSERT_EQ(pixels.size(), std::size_t(kWide * kLow));
    // The first, middle and last columns are checked, since an error in the row width shows up at
    // the edges or grows from row to row.
    for (const int x : {0, kWide / 2, kWide - 1}) {
      const Color32 bottom = pixels[std::size_t(2 * kWide + x)];
      const Color32 top = pixels[std::size_t((kLow - 3) * kWide + x)];
      EXPECT_GT(bottom.b, 200) << "frame " << index << " x " << x << " " << bottom;
      EXPECT_GT(top.r, 200) << "frame " << index << " x " << x << " " << top;
    }
  }
  EXPECT_EQ(frames, 5);
}

TEST_F(FfmpegVideoDecoderTest, FilesThatAreNotVideosFailToOpenSayingWhy) {
  // Four different ways to fail: no file, bytes in no known format, a proper media file with sound
  // but no picture, and a directory. Each message has to contain the path, so that a log line is
  // enough to find the file.
  const std::string cases[] = {Path("missing.mp4"), Path("garbage.mp4"), Path("tone.wav"), dir_.string()};
  for (const std::string& path : cases) {
    FfmpegVideoDecoder decoder;
    EXPECT_FALSE(decoder.Open(path, false)) << path;
    EXPECT_FALSE(decoder.isOpen()) << path;
    EXPECT_NE(decoder.error().find(path), std::string::npos) << decoder.error();

    // The decoder made for the video player must report the same failures, here through its result
    // value instead of an error() call.
    FfmpegVideoPlayerDecoder forPlayer;
    const engine::VideoOpenResult opened = forPlayer.Open(path);
    EXPECT_FALSE(opened.ok) << path;
    EXPECT_NE(opened.error.find(path), std::string::npos) << opened.error;
  }
}

TEST_F(FfmpegVideoDecoderTest, PlayerDecoderEndsEachPassAndRewindsToTheSameFrames) {
  FfmpegVideoPlayerDecoder decoder;
  const engine::VideoOpenResult opened = decoder.Open(Path("counted.mp4"));
  ASSERT_TRUE(opened.ok) << opened.error;
  EXPECT_EQ(opened.info.width, kWidth);
  EXPECT_EQ(opened.info.frameCount, kFrames);

  // Reads one pass up to End and returns its frames. Any status other than Ready or End is treated
  // as "not yet" and retried after a millisecond. Running past the deadline gives a short list,
  // which the size checks after each call turn into a failure.
  auto pass = [&] {
    std::vector<std::vector<Color32>> frames;
    std::vector<Color32> pixels;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const VideoFrameStatus status = decoder.ReadFrame(pixels);
      if (status == VideoFrameStatus::End || std::chrono::steady_clock::now() > deadline) break;
      if (status == VideoFrameStatus::Ready) {
        frames.push_back(pixels);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    return frames;
  };
  const auto first = pass();
  ASSERT_EQ(first.size(), std::size_t(kFrames));
  std::vector<Color32> pixels;
  EXPECT_EQ(decoder.ReadFrame(pixels), VideoFrameStatus::End) << "the end holds until a rewind";
  ASSERT_TRUE(decoder.Rewind());
  const auto second = pass();
  ASSERT_EQ(second.size(), std::size_t(kFrames));
  EXPECT_TRUE(first == second);
}

TEST_F(FfmpegVideoDecoderTest, VideoPlayerEndsANonLoopingVideoKeepsALoopingOneAndReportsBadFiles) {
  // The factory is shared by all video players, so it is given back empty at the end of the test
  // to keep this decoder out of later ones.
  FfmpegVideoPlayerDecoder::Install();
  struct Case {
    std::string file;
    bool looping;
  };
  const Case cases[] = {{"counted.mp4", false}, {"counted.mp4", true}, {"garbage.mp4", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.looping ? " looping" : " once"));
    // A step of 0.05 s is half a video frame, so each picture of the 10 frames per second clip
    // spans about two world frames.
    testsupport::TestWorld world({.frameSeconds = 0.05});
    auto& player = world.scene().CreateObject("Video").AddComponent<engine::VideoPlayer>();
    player.source = engine::VideoSource::Url;
    player.renderMode = engine::VideoRenderMode::APIOnly;
    player.isLooping = c.looping;
    int ends = 0;
    std::vector<std::string> errors;
    // The listeners are added before SetUrl, so nothing the player reports from the opening
    // onwards can be missed.
    player.loopPointReached.Add([&](engine::VideoPlayer&) { ++ends; });
    player.errorReceived.Add([&](engine::VideoPlayer&, const std::string& error) { errors.push_back(error); });
    player.SetUrl(Path(c.file));
    // Three seconds of video time; the pauses give the worker real time to decode ahead.
    for (int frame = 0; frame < 60; ++frame) {
      world.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (c.file == "garbage.mp4") {
      // Exactly one error over 60 frames: a file that fails to open is reported once, not again on
      // each update.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
      EXPECT_FALSE(player.isPlaying());
      continue;
    }
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(player.texture());
    EXPECT_EQ(player.texture()->width(), kWidth);
    if (c.looping) {
      // Three seconds of a one-second clip would give about three ends, but the last falls right
      // at the edge of the run and opening takes time, so two are enough.
      EXPECT_GE(ends, 2);
      EXPECT_TRUE(player.isPlaying());
    } else {
      EXPECT_EQ(ends, 1);
      EXPECT_FALSE(player.isPlaying());
      // After the end the player stays on the last picture, index 9, instead of going back to 0.
      EXPECT_EQ(player.frame(), kFrames - 1);
    }
  }
  engine::VideoPlayer::SetDecoderFactory({});
}

}  // namespace
