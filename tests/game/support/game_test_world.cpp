#include "tests/game/support/game_test_world.h"

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "plugins/desktop_plugins.h"
#include "sdk/analytics/android_utils.h"
#include "sdk/luma_sdk.h"

namespace gametest {
namespace {

constexpr int kLayers = 32;
// Longer than any fade of the flow (0.6 s) plus a screen's show animation (1/3 s).
constexpr double kSettleSeconds = 1.0;

void ResetProcessState() {
  engine::Screen::Reset();
  engine::RenderSettings::Reset();
  engine::Time::SetTimeScale(1.0f);
  GameTestWorld::analytics().ClearRecorded();
  Tarnwell::HyperCasual::AndroidUtils::ResetCachedDeviceFacts();
  Tarnwell::HyperCasual::LumaSDK::SetRewardedListener({});
}

}  // namespace

CollisionMatrixGuard::CollisionMatrixGuard() : ignored_(kLayers, std::vector<bool>(kLayers)) {
  for (int a = 0; a < kLayers; ++a) {
    for (int b = 0; b < kLayers; ++b) ignored_[a][b] = engine::Physics::GetIgnoreLayerCollision(a, b);
  }
}

CollisionMatrixGuard::~CollisionMatrixGuard() {
  for (int a = 0; a < kLayers; ++a) {
    for (int b = 0; b < kLayers; ++b) engine::Physics::IgnoreLayerCollision(a, b, ignored_[a][b]);
  }
}

GameTestWorld::GameTestWorld(const GameTestOptions& options) {
  ResetProcessState();
  engine::NativePlugins::Clear();
  plugins::RegisterDesktopPlugins();
  world_.loop().AddSystem(&physics_);

  if (options.build) {
    main_ = options.build(world_.scene());
  } else {
    content::MainSceneOptions sceneOptions;
    for (const TestStageSettings& stage : options.stages) sceneOptions.stages.push_back(TestStageContent(stage));
    main_ = content::BuildMainScene(world_.scene(), sceneOptions);
  }
  main_.adManager->SetSdkCalls(sdk_);
}

GameTestWorld::~GameTestWorld() {
  world_.loop().RemoveSystem(&physics_);
  ResetProcessState();
}

TestRound* GameTestWorld::Round() const { return stages().GetRound<TestRound>(stages().nowStageName); }

bool GameTestWorld::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    world_.Frame();
  }
  return done();
}

bool GameTestWorld::Settle(marudo::SceneName scene) {
  if (!RunUntil([&] { return InScene(scene); })) return false;
  world_.Seconds(kSettleSeconds);
  return InScene(scene);
}

void GameTestWorld::Tap(engine::Vector2 screenPoint) {
  world_.script().Press(screenPoint);
  world_.Frame();
  world_.script().Release();
  world_.Frame();
}

engine::Vector2 GameTestWorld::CenterOf(const engine::Component& uiElement) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&uiElement.transform());
  return rect != nullptr ? rect->GetScreenRect().center() : engine::Vector2();
}

bool GameTestWorld::PlayTo(bool cleared) {
  if (!Settle(marudo::SceneName::TapToStart)) return false;
  Tap(kFreeSpot);
  if (!RunUntil([&] { return Round() != nullptr && Round()->inGameStarted; })) return false;
  Round()->Decide(cleared);
  return Settle(cleared ? marudo::SceneName::LevelClear : marudo::SceneName::Fail);
}

std::vector<std::string> GameTestWorld::EventNames() const {
  std::vector<std::string> names;
  for (const auto& event : analytics().RecordedEvents()) names.push_back(event.name);
  return names;
}

std::vector<engine::NativeBundle> GameTestWorld::EventsNamed(const std::string& name) const {
  std::vector<engine::NativeBundle> found;
  for (const auto& event : analytics().RecordedEvents()) {
    if (event.name == name) found.push_back(event.parameters.value_or(engine::NativeBundle{}));
  }
  return found;
}

std::filesystem::path GameTestWorld::AnalyticsFile() const {
  return world_.dataDirectory() / plugins::FirebaseAnalytics::kEventsFileName;
}

}  // namespace gametest
