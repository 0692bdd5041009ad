#pragma once
// One run of the game as marudo3d starts it, for the e2e tests: the host (with the window's
// renderer and input when a window is given), the desktop plug-ins, the framework and the
// game, on a data folder of the test's own, torn down in the program's order. Like the
// program, the screen takes the window's size before the game is built and follows it after
// every frame, so a resize is laid out as a player would see it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/engine_host.h"
#include "app/framework_startup.h"
#include "content/main_scene.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/vector2.h"
#include "engine/gfx/window/rgba8_image.h"
#include "engine/gfx/window/sdl_input_source.h"
#include "engine/gfx/window/sdl_window.h"
#include "game/common/scene_name.h"

namespace e2e {

// An empty folder of its own under the temporary directory, removed with everything in it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& purpose);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class GameLaunch {
 public:
  using Build = std::function<content::MainScene(engine::Scene&)>;

  // A null window runs on the null renderer with scripted input only. An empty `build` builds
  // the whole game (content::BuildGame).
  GameLaunch(const std::filesystem::path& dataFolder, engine::SdlWindow* window, Build build = {});
  ~GameLaunch();
  GameLaunch(const GameLaunch&) = delete;
  GameLaunch& operator=(const GameLaunch&) = delete;

  // One frame, then the window's events (the next frame's input) and the swap.
  void Frame();
  void Frames(int count);
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  // A frame whose picture is read back before it is shown.
  engine::Rgba8Image FrameAndReadBack();

  // With a window: whether frames are drawn into it (on by default). Off runs the null
  // renderer, for the long stretches between the frames a test looks at; on again builds a
  // fresh GL backend on the window's context.
  void SetDrawing(bool drawing);

  // A scripted tap (press on the next frame, release on the one after), then three frames.
  void Tap(engine::Vector2 screenPoint);

  bool InScene(marudo::SceneName scene) const;
  // The current scene is one of the rounds'.
  bool Playing() const;
  const content::MainScene& game() const { return game_; }
  app::EngineHost& host() { return *host_; }

  // The screen centre of a UI element's rectangle, pixels from the bottom left.
  static engine::Vector2 CentreOf(const engine::Component& uiElement);

 private:
  engine::SdlWindow* window_;
  bool drawing_ = false;
  std::unique_ptr<app::EngineHost> host_;
  std::unique_ptr<engine::SdlInputSource> input_;
  std::unique_ptr<app::FrameworkStartup> framework_;
  content::MainScene game_;
};

}  // namespace e2e
