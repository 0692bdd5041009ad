#include "app/marudo_app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/data_directory.h"
#include "app/demo_scene.h"
#include "app/engine_host.h"
#include "app/log_file.h"
#include "app/stderr_log.h"
#include "app/framework_startup.h"
#include "app/house_ad_square.h"
#include "app/player_prefs_session.h"
#include "content/game_content.h"
#include "content/stage_catalog.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/gfx/gl/gl_render_backend.h"
#include "engine/gfx/window/sdl_input_source.h"
#include "engine/gfx/window/sdl_window.h"
#include "engine/platform/application.h"
#include "engine/render/screen.h"
#include "engine/render/video/ffmpeg_video_player_decoder.h"
#include "framework/core/core.h"
#include "framework/crosspromo/nimbo/nimbo_config_node.h"
#include "framework/localization/i_localization_service.h"
#include "game/bot/bot.h"
#include "plugins/crosspromotion/web_view_interstitial.h"
#include "plugins/crosspromotion/web_view_rewarded.h"
#include "plugins/desktop_plugins.h"
#include "plugins/firebase/native_firebase_remote_config.h"
#include "plugins/mediation/max_sdk_stand_in.h"
#include "plugins/privacy/privacy_popup.h"

namespace app {
namespace {

std::uint32_t SeedFrom(const CommandLineOptions& options) {
  if (options.seed) return *options.seed;
  return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The window with its renderer and input, or nothing when it could not be made.
struct WindowRun {
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::SdlInputSource> input;
};

WindowRun OpenWindow(const CommandLineOptions& options) {
  WindowRun run;
  engine::SdlWindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.fitToDisplay = !options.windowSizeGiven;
  settings.gles = options.gles;
  settings.title = "Marudo 3D!";
  engine::SdlWindow::OpenResult opened = engine::SdlWindow::Open(settings);
  if (!opened) {
    engine::Debug::LogError("marudo3d: " + opened.error + "; running headless with the null renderer instead");
    return run;
  }
  run.window = std::move(opened.window);
  // The window falls back to the offscreen driver when there is no display: the game runs but
  // nobody sees it. Said once; a driver the user chose is not news to them.
  const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (run.window->videoDriver() == "offscreen" && !chosen) {
    std::fprintf(stderr,
                 "marudo3d: no display found (DISPLAY and WAYLAND_DISPLAY are unset), so the game renders offscreen "
                 "and nothing is shown; scripts/play.sh runs it headless with the bot\n");
  }
  return run;
}


class RunLimits {
 public:
  explicit RunLimits(const CommandLineOptions& options)
      : frames_(options.frames.value_or(0)), seconds_(options.seconds.value_or(0.0)) {}

  // The requested frames or seconds have run, or the game asked to quit.
  bool Reached() const {
    if (engine::Application::quitRequested()) return true;
    if (frames_ > 0 && engine::Time::frameCount() >= frames_) return true;
    return seconds_ > 0.0 && engine::Time::MutableState().unscaledTime >= seconds_ - 1e-9;
  }

 private:
  int frames_ = 0;
  double seconds_ = 0.0;
};

// Makes the language asked for on the command line the active one, through the service so
// that later runs keep it, and names the language the run plays in. False (after saying why)
// for a name the configuration does not have.
bool ApplyLanguage(const std::string& name) {
  auto* service = Velmora::Core::GetService<Velmora::Localization::ILocalizationService>();
  if (service == nullptr) return name.empty();
  if (!name.empty()) {
    try {
      service->SetActiveLanguage(std::string_view(name));
    } catch (const std::invalid_argument&) {
      std::string known;
      for (const std::string& language : service->GetAllLanguageNames()) known += (known.empty() ? "" : ", ") + language;
      std::fprintf(stderr, "marudo3d: --lang: no language '%s' is configured; choose one of %s\n", name.c_str(),
                   known.c_str());
      return false;
    }
  }
  if (const auto active = service->ActiveLanguage()) std::printf("marudo3d: language %s\n", active->Name().c_str());
  return true;
}

void RunHeadless(EngineHost& host, const RunLimits& limits) {
  while (!limits.Reached()) host.loop().RunFrame();
}

// Returns false when the screenshot could not be written.
bool RunWindowed(EngineHost& host, engine::SdlWindow& window, const RunLimits& limits, const std::string& screenshot) {
  bool closed = window.PumpEvents();
  engine::Screen::SetSize(window.drawableWidth(), window.drawableHeight());
  bool wrote = screenshot.empty();
  while (!closed && !limits.Reached()) {
    host.loop().RunFrame();
    // Events arriving now are the next frame's input; a close ends the run after this frame.
    closed = window.PumpEvents();
    const bool last = closed || limits.Reached();
    if (last && !screenshot.empty()) {
      // Read before the swap: afterwards the back buffer's content is undefined.
      try {
        window.SavePng(screenshot);
        std::printf("marudo3d: screenshot of frame %d written to %s\n", engine::Time::frameCount(), screenshot.c_str());
        wrote = true;
      } catch (const std::exception& error) {
        std::fprintf(stderr, "marudo3d: %s\n", error.what());
        return false;
      }
    }
    window.SwapBuffers();
    if (last) break;
    engine::Screen::SetSize(window.drawableWidth(), window.drawableHeight());
    window.PaceTo(engine::Application::targetFrameRate());
  }
  if (!wrote) std::fprintf(stderr, "marudo3d: no frame was drawn, so no screenshot was written\n");
  return wrote;
}

int Run(const CommandLineOptions& options) {
  const StderrLog stderrLog(options.StderrLevel());
  if (!options.dataDir.empty()) {
    if (const std::string problem = DataDirectoryProblem(options.dataDir); !problem.empty()) {
      std::fprintf(stderr, "marudo3d: --data-dir '%s' cannot hold the player's data (%s); pass a folder that can be created and written\n",
                   options.dataDir.c_str(), problem.c_str());
      return 2;
    }
  }
  WindowRun windowed;
  if (!options.headless) windowed = OpenWindow(options);
  const bool headless = windowed.window == nullptr;
  if (headless && !options.screenshotPath.empty()) {
    std::fprintf(stderr, "marudo3d: --screenshot needs the window renderer (run without --headless); no picture will be written\n");
  }

  engine::Application::ApplicationSettings settings;
  settings.persistentDataPath = options.dataDir;
  settings.batchMode = headless;
  engine::Application::Configure(settings);
  // Every line of the run, whatever reaches stderr; it outlives the store, the host and the
  // framework, so their shutdown is in it too.
  const LogFile logFile(std::filesystem::path(engine::Application::persistentDataPath()) / "marudo3d.log");
  // Declared before the host and the framework, so it closes after they are gone: whatever
  // they write while shutting down still goes to this store.
  const PlayerPrefsSession prefs(engine::Application::persistentDataPath());
  const std::uint32_t seed = SeedFrom(options);
  engine::Random::InitState(static_cast<int>(seed));
  engine::FfmpegVideoPlayerDecoder::Install();

  // The game lays its canvases out for the screen while it is built: the window's size must
  // be in force before that (the resizes after it are followed frame by frame).
  if (windowed.window) engine::Screen::SetSize(windowed.window->drawableWidth(), windowed.window->drawableHeight());

  if (!options.audioDumpPath.empty()) {
    // The folder is made like the data folder is; a path that still cannot be written stops the run.
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(options.audioDumpPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  }
  EngineHostSettings hostSettings;
  hostSettings.fixedFrameSeconds = options.fixedDt.value_or(0.0);
  hostSettings.audioDevice = !headless;
  hostSettings.audioDumpPath = options.audioDumpPath;
  EngineHost host(hostSettings);
  if (windowed.window) {
    try {
      host.SetRenderBackend(std::make_unique<engine::GlRenderBackend>(windowed.window->gl()));
      windowed.input = std::make_unique<engine::SdlInputSource>(*windowed.window);
      host.AddInputSource(windowed.input.get());
    } catch (const std::exception& error) {
      engine::Debug::LogError(std::string(error.what()) + "; running headless with the null renderer instead");
      windowed.window.reset();
    }
  }
  plugins::RegisterDesktopPlugins();
  plugins::NativeFirebaseRemoteConfig::Shared()->SetSourceUrl(options.remoteConfigUrl);
  // The shipped node names no house-ad server; this option gives one before the service starts.
  if (!options.houseAdsUrl.empty()) Velmora::CrossPromo::Nimbo::NimboConfigNode::UseServer(options.houseAdsUrl);
  // The bot cannot read the privacy popup: it accepts as soon as it is up, so the run is the
  // game's and not a wait for a click.
  if (options.autoplay) plugins::PrivacyPopup::Shared()->SetAutoAcceptFrames(0);
  // Nor can it close a house ad: each closes itself after a second and a half (a rewarded one
  // once it has earned its reward), as a player who watches and closes would.
  if (options.autoplay) {
    plugins::WebViewInterstitial::Shared()->SetAutoCloseFrames(90);
    plugins::WebViewRewarded::Shared()->SetAutoCloseFrames(90);
  }
  // The simulated ad network draws from the run's seed, so a run repeats with its ads. With
  // nobody at a window (headless, or the bot playing) an ad closes itself shortly after it
  // could be closed, in case the bot is busy elsewhere.
  plugins::MaxSdkStandIn::Shared()->SetDefaultSeed(seed);
  plugins::MaxSdkStandIn::Shared()->SetAutoClose(headless || options.autoplay);
  // The framework starts before the first game scene; it shuts down before the host goes.
  FrameworkStartup framework(host.loop());
  if (!ApplyLanguage(options.language)) {
    engine::PlayerPrefs::Close();
    return 2;
  }
  const bool hasStages = !content::StageCatalog::InOrder(content::PlayOrder()).empty();
  if (hasStages) {
    // Scene data faults throw here with a message naming what is missing.
    content::BuildGame(host.scene());
    if (!options.houseAdsUrl.empty()) AttachHouseAdSquare(host.scene());
    if (options.autoplay) marudo::Bot::Attach(host.scene(), host.scriptedInput(), seed);
  } else {
    BuildDemoScene(host.scene());
    if (options.autoplay) std::fprintf(stderr, "marudo3d: no stage is built into this program; --autoplay has nothing to play\n");
  }

  const RunLimits limits(options);
  bool screenshotOk = true;
  if (windowed.window) {
    std::printf("marudo3d: %s window %d x %d (%s; %s)\n", windowed.window->videoDriver().c_str(),
                windowed.window->drawableWidth(), windowed.window->drawableHeight(), windowed.window->glRenderer().c_str(),
                windowed.window->glVersion().c_str());
    screenshotOk = RunWindowed(host, *windowed.window, limits, options.screenshotPath);
    // GL objects go while their context lives; the input source before the window it listens to.
    host.SetRenderBackend(nullptr);
    host.RemoveInputSource(windowed.input.get());
    windowed.input.reset();
  } else {
    RunHeadless(host, limits);
  }
  std::printf("marudo3d: %d frames, %.3f simulated seconds\n", engine::Time::frameCount(),
              engine::Time::MutableState().unscaledTime);
  if (!options.audioDumpPath.empty()) {
    std::printf("marudo3d: sound written to %s (%.3f s)\n", options.audioDumpPath.c_str(),
                static_cast<double>(host.audio().dumpedFrames()) / host.audio().outputFrequency());
  }
  return screenshotOk ? 0 : 1;
}

}  // namespace

int RunMarudo(int argc, const char* const* argv) {
  const CommandLineResult parsed = ParseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return parsed.exitCode != 0 ? parsed.exitCode : 2;
  }
  if (parsed.options->help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  try {
    return Run(*parsed.options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "marudo3d: fatal: %s\n", error.what());
    return 1;
  }
}

}  // namespace app
