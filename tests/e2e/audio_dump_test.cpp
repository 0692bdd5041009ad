// The game as marudo3d runs it headless with the bot and --audio-dump: a minute of play
// written as a WAV file of exactly a minute, in which the loud passages are the gunshots and
// every gunshot is loud, and the doll's song is heard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/engine_host.h"
#include "app/framework_startup.h"
#include "content/game_content.h"
#include "engine/audio/wav_file.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/device/device_settings.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "game/bot/bot.h"
#include "game/common/game_sounds.h"
#include "plugins/desktop_plugins.h"
#include "plugins/privacy/privacy_popup.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr double kSeconds = 60.0;

// Positions are output frames, one frame being a left and a right sample, so at 44100 Hz frame
// 88200 is two seconds in.
struct Starts {
  std::vector<std::int64_t> gunshots;
  std::vector<std::int64_t> songs;
};

// One run of the program, headless on a fixed frame time, with the bot playing.
Starts PlayAMinute(const fs::path& folder, const fs::path& dump) {
  engine::Application::ApplicationSettings settings;
  settings.persistentDataPath = folder.string();
  settings.batchMode = true;
  engine::Application::Configure(settings);
  engine::PlayerPrefs::Open(folder.string());
  engine::DeviceSettings::Reload();
  // The fixed seeds here and for the bot, with the fixed frame time, keep the run from depending
  // on chance or machine speed.
  engine::Random::InitState(3);
  Starts starts;
  {
    app::EngineHostSettings hostSettings;
    // Sixty seconds take 3600 such frames. The small margin in the loop's condition keeps a
    // rounded sum just under 60 from adding another frame.
    hostSettings.fixedFrameSeconds = 1.0 / 60.0;
    hostSettings.audioDumpPath = dump.string();
    app::EngineHost host(hostSettings);
    plugins::RegisterDesktopPlugins();
    plugins::PrivacyPopup::Shared()->SetAutoAcceptFrames(0);
    auto framework = std::make_unique<app::FrameworkStartup>(host.loop());
    content::BuildGame(host.scene());
    marudo::Bot::Attach(host.scene(), host.scriptedInput(), 3);
    while (engine::Time::MutableState().unscaledTime < kSeconds - 1e-9) host.loop().RunFrame();
    // Read while the host still exists, as the history belongs to its audio; sounds are told apart
    // by their clip's resource path.
    for (const engine::PlayRecord& record : host.audio().history()) {
      if (record.clip == marudo::GameSounds::ResourcePath(marudo::GameSoundName::Gunshot)) starts.gunshots.push_back(record.outputFrame);
      if (record.clip == marudo::GameSounds::ResourcePath(marudo::GameSoundName::DollSong)) starts.songs.push_back(record.outputFrame);
    }
    // Released before the host, whose loop it was built on.
    framework.reset();
  }
  // These settings are shared by the whole process, so they are put back for whatever test runs
  // next.
  engine::PlayerPrefs::Close();
  engine::Time::SetTimeScale(1.0f);
  engine::RenderSettings::Reset();
  engine::Screen::Reset();
  return starts;
}

// The loudest sample of either channel over [from, from + frames).
float Peak(const std::vector<float>& stereo, std::int64_t from, std::int64_t frames) {
  float peak = 0.0f;
  // Two interleaved floats make a frame, hence the half. The range is clamped at both ends, so a
  // passage cut off by the end of the file is measured as far as it goes, and an empty one gives
  // 0.
  const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(stereo.size()) / 2, from + frames);
  for (std::int64_t i = std::max<std::int64_t>(0, from); i < end; ++i) {
    peak = std::max({peak, std::abs(stereo[2 * i]), std::abs(stereo[2 * i + 1])});
  }
  return peak;
}

TEST(AudioDump, AMinuteOfPlayIsAMinuteOfSoundWhoseLoudPassagesAreTheShots) {
  static int counter = 0;
  // Process id and counter keep runs side by side, or repeated in one process, out of each other's
  // folder.
  const fs::path folder = fs::temp_directory_path() / ("marudo-audio-dump-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path dump = folder / "out.wav";

  const Starts starts = PlayAMinute(folder, dump);
  std::ifstream in(dump, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const engine::WavDecodeResult decoded = engine::DecodeWav(bytes);
  // The bytes are already in memory, so the folder can go before the first ASSERT might leave the
  // test; the error code keeps a failed removal from throwing.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.data.channels, 2);
  EXPECT_EQ(decoded.data.frequency, kRate);
  const std::vector<float>& stereo = decoded.data.interleaved;
  // 60 s at 44100 Hz are 2,646,000 frames, with two frames allowed either way.
  EXPECT_NEAR(static_cast<double>(stereo.size() / 2), kSeconds * kRate, 2.0);

  ASSERT_FALSE(starts.gunshots.empty()) << "the bot's minute has red lights with contestants shot";
  ASSERT_FALSE(starts.songs.empty());
  for (std::int64_t shot : starts.gunshots) {
    // A shot must be loud within its first twentieth of a second, 2205 frames; the song below gets
    // half a second and a lower bar.
    EXPECT_GT(Peak(stereo, shot, kRate / 20), 0.5f) << "a gunshot at " << static_cast<double>(shot) / kRate << " s";
  }
  for (std::int64_t song : starts.songs) {
    EXPECT_GT(Peak(stereo, song, kRate / 2), 0.2f) << "the song at " << static_cast<double>(song) / kRate << " s";
  }

  // Every loud 10 ms stretch lies within a gunshot's length after one.
  constexpr std::int64_t kWindow = kRate / 100;
  // Multiplied before dividing, giving 26460 frames or 0.6 s; in integers 6 / 10 alone would be 0.
  constexpr std::int64_t kShotLength = kRate * 6 / 10;
  int loud = 0;
  for (std::int64_t at = 0; at + kWindow <= static_cast<std::int64_t>(stereo.size() / 2); at += kWindow) {
    if (Peak(stereo, at, kWindow) < 0.9f) continue;
    ++loud;
    const bool afterAShot = std::any_of(starts.gunshots.begin(), starts.gunshots.end(), [&](std::int64_t shot) {
      // True when the window overlaps the shot's span at all. For a shot at frame 1000, the window
      // at 882 ends at 1323 and counts, while the one at 441 ends at 882 and does not.
      return at + kWindow > shot && at < shot + kShotLength;
    });
    EXPECT_TRUE(afterAShot) << "a loud passage at " << static_cast<double>(at) / kRate << " s with no shot";
  }
  // Without a loud window the loop would check nothing and still pass.
  EXPECT_GT(loud, 0);
}

}  // namespace
