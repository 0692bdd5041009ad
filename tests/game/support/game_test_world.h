#pragma once
// The main scene, built by the content's own builder with test rounds for its stages, in a
// deterministic world: 1/60 s frames, scripted input, a fresh data folder (preferences and
// analytics.jsonl), the desktop plug-ins, a physics world, and AdManager's facade calls
// recorded, sound mixed on the null device. The flow starts on the first frame, so a test may seed preferences first; broken
// scene data asked for in the options is made before it, for the start-up check to find.
//
// Screen points are screen pixels of the default portrait screen (621 × 1344).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/main_scene.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/vector2.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/native/native_bundle.h"
#include "game/common/scene_name.h"
#include "plugins/firebase/firebase_analytics.h"
#include "tests/game/support/recording_ad_sdk.h"
#include "tests/game/support/test_round.h"
#include "tests/support/test_world.h"

namespace gametest {

struct GameTestOptions {
  // Mugungwha starts on the press, Dalgona on the release, in that play order.
  std::vector<TestStageSettings> stages{{.stageName = marudo::StageName::Mugungwha,
                                         .inGameScene = marudo::SceneName::InGame_Mugungwha,
                                         .startByMouseButtonDown = true},
                                        {.stageName = marudo::StageName::Dalgona,
                                         .inGameScene = marudo::SceneName::InGame_Dalgona,
                                         .startByMouseButtonDown = false}};
  // Builds the scene instead of BuildMainScene with `stages` (content::BuildGame, say).
  std::function<content::MainScene(engine::Scene&)> build{};

  // Broken scene data, made after the build and before the first frame, where GameManager's
  // start-up check finds it. Replaces the stage list when set (empty, or naming a stage
  // without a plan such as GlassBridge).
  std::optional<std::vector<marudo::StageName>> stageNameList{};
  // These scenes lose their ScenePlan object.
  std::vector<marudo::SceneName> scenesWithoutPlan{};
  // These scenes' ScenePlans lose every CameraPlan child.
  std::vector<marudo::SceneName> scenesWithoutCameras{};
};

class GameTestWorld {
 public:
  explicit GameTestWorld(const GameTestOptions& options = {});
  ~GameTestWorld();
  GameTestWorld(const GameTestWorld&) = delete;
  GameTestWorld& operator=(const GameTestWorld&) = delete;

  testsupport::TestWorld& world() { return world_; }
  const content::MainScene& scene() const { return main_; }
  marudo::GameManager& game() const { return *main_.gameManager; }
  marudo::StageManager& stages() const { return *main_.stageManager; }
  RecordingAdSdk& sdk() const { return *sdk_; }
  // The round of the assembled stage, or null between stages.
  TestRound* Round() const;

  bool InScene(marudo::SceneName scene) const { return game().SceneEquals(scene); }
  // Frames until done() holds; false when it never did.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000);
  // Runs until the scene is current and its fades and screen animations are over.
  bool Settle(marudo::SceneName scene);

  // Press on the next frame, release on the one after.
  void Tap(engine::Vector2 screenPoint);
  void Tap(const engine::Component& uiElement) { Tap(CenterOf(uiElement)); }
  // The screen centre of a UI element's rectangle.
  static engine::Vector2 CenterOf(const engine::Component& uiElement);
  // A point over no UI element at all (the play field).
  static constexpr engine::Vector2 kFreeSpot{310.0f, 800.0f};

  // From TapToStart (settled) to the outcome screen, settled.
  bool PlayTo(bool cleared);

  static plugins::FirebaseAnalytics& analytics() { return *plugins::FirebaseAnalytics::Shared(); }
  std::vector<std::string> EventNames() const;
  std::vector<engine::NativeBundle> EventsNamed(const std::string& name) const;
  std::filesystem::path AnalyticsFile() const;
  // An event parameter as text: strings as they are, "<true>"/"<false>", "<int N>", "<absent>".
  static std::string Param(const engine::NativeBundle& bundle, std::string_view key);

  // A screen element is shown once its show animation has run (elements scale in from 0).
  static bool Shown(const engine::GameObject& object);
  // Every animated element under the screen is hidden: folded away or faded out.
  static bool AllHidden(const engine::GameObject& screen);
  // Whether any UI element takes a touch at that point.
  static bool OverUi(engine::Vector2 screenPoint);

 private:
  testsupport::TestWorld world_{{.frameSeconds = 1.0 / 60, .dataDirectory = true, .audio = true}};
  void BreakSceneData(const GameTestOptions& options);

  engine::PhysicsWorld physics_;
  std::shared_ptr<RecordingAdSdk> sdk_ = std::make_shared<RecordingAdSdk>();
  content::MainScene main_;
};

}  // namespace gametest
