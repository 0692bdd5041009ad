#include "app/marudo_app.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/engine_host.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"

namespace app {
namespace {

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0') ||
         (driver != nullptr && std::string(driver) == "offscreen");
}

std::uint32_t SeedFrom(const CommandLineOptions& options) {
  if (options.seed) return *options.seed;
  return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int Run(const CommandLineOptions& options) {
  // Without the window renderer in this build, every run is headless; say so rather than
  // pretend a window opened.
  const bool headless = true;
  if (!options.headless && HasDisplay()) {
    std::fprintf(stderr, "marudo3d: this build has no window renderer yet; running headless\n");
  }
  if (!options.screenshotPath.empty()) {
    std::fprintf(stderr, "marudo3d: --screenshot needs the window renderer; no picture will be written\n");
  }

  engine::Application::ApplicationSettings settings;
  settings.persistentDataPath = options.dataDir;
  settings.batchMode = headless;
  engine::Application::Configure(settings);
  engine::PlayerPrefs::Open(engine::Application::persistentDataPath());
  engine::Random::InitState(static_cast<int>(SeedFrom(options)));

  EngineHostSettings hostSettings;
  hostSettings.fixedFrameSeconds = options.fixedDt.value_or(0.0);
  EngineHost host(hostSettings);

  const double secondsLimit = options.seconds.value_or(0.0);
  const int framesLimit = options.frames.value_or(0);
  while (!engine::Application::quitRequested()) {
    if (framesLimit > 0 && engine::Time::frameCount() >= framesLimit) break;
    if (secondsLimit > 0.0 && engine::Time::MutableState().unscaledTime >= secondsLimit - 1e-9) break;
    host.loop().RunFrame();
  }
  std::printf("marudo3d: %d frames, %.3f simulated seconds\n", engine::Time::frameCount(),
              engine::Time::MutableState().unscaledTime);
  engine::PlayerPrefs::Close();
  return 0;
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
