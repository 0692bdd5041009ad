/*
 * Builds a playable game scene and drives it frame by frame for the tests. The constructor joins
 * the physics, the scene and the recording ad calls, then applies the requested damage before any
 * frame runs. RunUntil is the base of the waiting helpers: Settle adds time for animations, and
 * PlayTo chains Settle, Tap and the test round's verdict into a whole stage. The remaining helpers
 * only read state, such as recorded events, animated elements and UI hits.
 */
#include "tests/game/support/game_test_world.h"

#include <cstdint>
#include <variant>

#include "engine/core/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/camera_plan.h"
#include "game/flow/scene_plan.h"
#include "game/ui/widgets/simple_anim.h"
#include "plugins/desktop_plugins.h"

namespace gametest {
namespace {

// Longer than any fade of the flow (0.6 s) plus a screen's show animation (1/3 s).
constexpr double kSettleSeconds = 1.0;

}  // namespace

GameTestWorld::GameTestWorld(const GameTestOptions& options) {
  plugins::RegisterDesktopPlugins();
  world_.loop().AddSystem(&physics_);

  if (options.build) {
    // A custom builder takes over completely; the stages in the options are then not used.
    main_ = options.build(world_.scene());
  } else {
    content::MainSceneOptions sceneOptions;
    for (const TestStageSettings& stage : options.stages) sceneOptions.stages.push_back(TestStageContent(stage));
    main_ = content::BuildMainScene(world_.scene(), sceneOptions);
  }
  // Set before the calls are handed over, so that even the first recorded call finds the ad clock.
  sdk_->clock = main_.adManager;
  main_.adManager->SetSdkCalls(sdk_);
  BreakSceneData(options);
}

void GameTestWorld::BreakSceneData(const GameTestOptions& options) {
  if (options.stageNameList.has_value()) stages().stageNameList = *options.stageNameList;
  for (marudo::SceneName scene : options.scenesWithoutPlan) {
    if (marudo::ScenePlan* plan = game().GetScenePlan(scene)) engine::DestroyImmediate(&plan->gameObject());
  }
  for (marudo::SceneName scene : options.scenesWithoutCameras) {
    marudo::ScenePlan* plan = game().GetScenePlan(scene);
    if (plan == nullptr) continue;
    for (const auto& camera : plan->cameraPlans) {
      if (camera) engine::DestroyImmediate(&camera->gameObject());
    }
    // Refreshed only after the loop, which walks this very list; afterwards the plan no longer
    // lists the destroyed cameras.
    plan->RefreshCameraPlans();
  }
}

// physics_ is declared after world_ and so is destroyed first; the loop must let go of it before
// that.
GameTestWorld::~GameTestWorld() { world_.loop().RemoveSystem(&physics_); }

TestRound* GameTestWorld::Round() const { return stages().GetRound<TestRound>(stages().nowStageName); }

// Checks before each frame, so a condition that already holds costs no frame, and once more after
// the last. The default of 3000 frames is 50 s of game time.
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
  // Asked again because the flow may have moved on during the wait.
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
  // The null check comes first, since there may be no round yet while the scene changes.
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
    // An event sent without parameters still adds an empty bundle, so the size equals the number
    // of events.
    if (event.name == name) found.push_back(event.parameters.value_or(engine::NativeBundle{}));
  }
  return found;
}

std::filesystem::path GameTestWorld::AnalyticsFile() const {
  return world_.dataDirectory() / plugins::FirebaseAnalytics::kEventsFileName;
}

// The angle brackets keep types apart: the text "5" stays 5, while the integer gives <int 5>.
// Numbers of other types become <other>.
std::string GameTestWorld::Param(const engine::NativeBundle& bundle, std::string_view key) {
  const engine::NativeBundle::Value* value = bundle.get(key);
  if (value == nullptr) return "<absent>";
  if (const auto* text = std::get_if<std::string>(value)) return *text;
  if (const auto* flag = std::get_if<bool>(value)) return *flag ? "<true>" : "<false>";
  if (const auto* number = std::get_if<std::int32_t>(value)) return "<int " + std::to_string(*number) + ">";
  return "<other>";
}

// An object without a SimpleAnim counts as not shown.
bool GameTestWorld::Shown(const engine::GameObject& object) {
  const auto* anim = object.GetComponent<marudo::SimpleAnim>();
  return anim != nullptr && anim->isOn && !anim->isAnimChanging && object.transform().localScale().x > 0.99f;
}

bool GameTestWorld::AllHidden(const engine::GameObject& screen) {
  for (const marudo::SimpleAnim* anim : screen.GetComponentsInChildren<marudo::SimpleAnim>(true)) {
    const bool folded = anim->transform().localScale().x < 0.01f;
    const bool faded = anim->ReadAnimCurvTr(marudo::AnimCurv_ControlThingEnum::Alpha) < 0.01f;
    // Being invisible is not enough: an element that is still on or in motion counts as not
    // hidden. A screen without animated elements passes.
    if (anim->isOn || anim->isAnimChanging || !(folded || faded)) return false;
  }
  return true;
}

bool GameTestWorld::OverUi(engine::Vector2 screenPoint) {
  std::vector<engine::RaycastResult> hits;
  engine::EventSystem::current()->RaycastAll(screenPoint, hits);
  return !hits.empty();
}

}  // namespace gametest
