/*
 * Runs the game, or a scene built by the caller, one frame at a time under a test's control. The
 * constructor sets up process-wide engine state first (application settings, preferences, device
 * settings, random seed), then the host with its renderer and input, and builds the scene last.
 * Frames go through the host's loop; with a window, events, swap and screen size follow. As that
 * engine state is global, the destructor puts it back and two launches must not overlap.
 */
#include "tests/e2e/game_launch.h"

#include <unistd.h>

#include <atomic>
#include <system_error>


#include "content/game_content.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/gfx/gl/gl_render_backend.h"
#include "engine/platform/application.h"
#include "engine/platform/device/device_settings.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_manager.h"
#include "plugins/desktop_plugins.h"
#include "plugins/privacy/privacy_popup.h"

namespace e2e {

ScratchFolder::ScratchFolder(const std::string& purpose) {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter separates folders within
  // one process.
  path_ = std::filesystem::temp_directory_path() /
          ("marudo-e2e-" + purpose + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // The overload taking an error code does not throw on a failed removal, which would end the
  // program from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

GameLaunch::GameLaunch(const std::filesystem::path& dataFolder, engine::SdlWindow* window, Build build)
    : window_(window) {
  engine::Application::ApplicationSettings settings;
  settings.persistentDataPath = dataFolder.string();
  settings.batchMode = window == nullptr;
  engine::Application::Configure(settings);
  engine::PlayerPrefs::Open(dataFolder.string());
  engine::DeviceSettings::Reload();
  // A fixed seed makes the random sequence start the same in each launch.
  engine::Random::InitState(7);
  host_ = std::make_unique<app::EngineHost>(app::EngineHostSettings{.fixedFrameSeconds = 1.0 / 60.0});
  if (window_ != nullptr) {
    engine::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    SetDrawing(true);
    input_ = std::make_unique<engine::SdlInputSource>(*window_);
    host_->AddInputSource(input_.get());
  }
  plugins::RegisterDesktopPlugins();
  plugins::PrivacyPopup::Shared()->ClearShown();
  framework_ = std::make_unique<app::FrameworkStartup>(host_->loop());
  game_ = build ? build(host_->scene()) : content::BuildGame(host_->scene());
}

void GameLaunch::SetDrawing(bool drawing) {
  // drawing_ starts false, so the constructor's SetDrawing(true) gets past this check and installs
  // the first backend.
  if (window_ == nullptr || drawing == drawing_) return;
  drawing_ = drawing;
  host_->SetRenderBackend(drawing ? std::make_unique<engine::GlRenderBackend>(window_->gl()) : nullptr);
}

GameLaunch::~GameLaunch() {
  // The framework was built on the host's loop, so it goes before the host. The input source is
  // taken off the host before it is freed.
  framework_.reset();
  if (window_ != nullptr) {
    host_->SetRenderBackend(nullptr);
    host_->RemoveInputSource(input_.get());
  }
  input_.reset();
  host_.reset();
  engine::PlayerPrefs::Close();
  engine::Time::SetTimeScale(1.0f);
  engine::RenderSettings::Reset();
  engine::Screen::Reset();
}

void GameLaunch::Frame() {
  host_->loop().RunFrame();
  if (window_ == nullptr) return;
  window_->PumpEvents();
  window_->SwapBuffers();
  engine::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
}

void GameLaunch::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

bool GameLaunch::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) Frame();
  // Asks again after the loop, so done() runs at least once even with maxFrames 0, and it must
  // bear repeated calls.
  return done();
}

engine::Rgba8Image GameLaunch::FrameAndReadBack() {
  host_->loop().RunFrame();
  // Read before the swap, after which the back buffer's content is undefined. Needs a window.
  engine::Rgba8Image image = window_->ReadPixels();
  window_->PumpEvents();
  window_->SwapBuffers();
  engine::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
  return image;
}

void GameLaunch::Tap(engine::Vector2 screenPoint) {
  host_->scriptedInput().Tap(screenPoint);
  Frames(3);
}

bool GameLaunch::InScene(marudo::SceneName scene) const {
  return game_.gameManager && game_.gameManager->SceneEquals(scene);
}

bool GameLaunch::Playing() const {
  return game_.gameManager && game_.gameManager->nowScenePlan &&
         marudo::IsInGameScene(game_.gameManager->nowScenePlan->sceneName);
}

engine::Vector2 GameLaunch::CentreOf(const engine::Component& uiElement) {
  // The cast is unchecked: the element must sit on a RectTransform.
  return static_cast<const engine::RectTransform&>(uiElement.transform()).GetScreenRect().center();
}

}  // namespace e2e
