#pragma once
// A small game scene for the scene-flow tests: a GameManager with one ScenePlan (two camera
// plans each) for every scene the stages reach, a StageManager with two stages played by a
// test round, the UI pieces the flow drives (black panel, money texts, clear and fail
// screens with real buttons behind an event system, booster offer, progress gauge) and an
// AdManager whose SDK calls are recorded. Screen 1000 × 2000 with an unscaled canvas, so a
// canvas unit is a pixel and the screen centre is (500, 1000).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_sdk_calls.h"
#include "game/common/round.h"
#include "game/common/scene_name.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/ui/ui_manager.h"
#include "plugins/firebase/firebase_analytics.h"
#include "tests/support/test_world.h"

namespace flowtest {

// Plays until the test decides the outcome, then asks for LevelClear or Fail as a round does.
class TestRound final : public marudo::RoundBase {
 public:
  int initializeCalls = 0;
  bool inGameStarted = false;
  std::optional<bool> outcome;  // true: cleared
  // Added to the camera target in the round's in-game scene.
  engine::Vector3 cameraLead{};

  void InitializeRound() override { ++initializeCalls; }
  engine::Routine InGameRoutine() override;
  void AimCamera(marudo::SceneName scene, const marudo::CameraPlan& plan, float accumTime,
                 marudo::CameraAim& aim) const override;
};

class TestPanel final : public marudo::ManualPanelBase {
 public:
  int initializeCalls = 0;
  void InitializeManualPanel() override { ++initializeCalls; }
};

// Writes down every facade call AdManager makes; events still go on to the analytics
// stand-in, and a rewarded request is forwarded (so it fails a frame later) unless told not to.
class RecordingSdk final : public marudo::AdSdkCalls {
 public:
  struct Call {
    std::string what;
    int adTimer = 0;  // the AdManager's clock when the call was made
  };
  std::vector<Call> calls;
  std::vector<std::string> events;
  std::map<std::string, std::string> remote;
  bool initializationComplete = false;
  bool forwardRewarded = true;
  const marudo::AdManager* owner = nullptr;

  int Count(std::string_view what) const;
  std::vector<int> TimersOf(std::string_view what) const;

  void StartLumaSDK() override;
  bool InitializationComplete() override { return initializationComplete; }
  void ShowBanner() override { Note("ShowBanner"); }
  void ShowInterstitial(const std::string& placement) override { Note("ShowInterstitial " + placement); }
  void ShowRewarded(const std::string& placement) override;
  void SendEvent(const std::string& name) override;
  void SendEvent(const std::string& name, const Tarnwell::HyperCasual::AnalyticsParameters& parameters) override;
  std::string GetValueForKey(const std::string& key) override;

 private:
  void Note(std::string what);
};

struct SceneDataOptions {
  std::vector<marudo::StageName> stageNameList{marudo::StageName::Mugungwha, marudo::StageName::Dalgona};
  bool dalgonaStartsOnPress = false;
  std::vector<marudo::SceneName> scenesWithoutPlan{};
  std::vector<marudo::SceneName> scenesWithoutCameras{};
};

class FlowTest : public ::testing::Test {
 protected:
  FlowTest();

  void Build(const SceneDataOptions& options = {});

  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000);
  bool InScene(marudo::SceneName scene) const { return game->SceneEquals(scene); }
  // Runs until the scene is current and its fades are over.
  void ReachSettled(marudo::SceneName scene);
  // Press on the next frame, release on the one after.
  void Tap(engine::Vector2 screenPoint);
  TestRound* Round() const;
  // Plays the current stage from TapToStart to its outcome screen.
  void PlayTo(bool cleared);

  static plugins::FirebaseAnalytics& analytics() { return *plugins::FirebaseAnalytics::Shared(); }
  std::vector<std::string> EventNames() const;
  // The recorded events of that name, with their parameters.
  std::vector<engine::NativeBundle> EventsNamed(std::string_view name) const;
  static std::string Text(const engine::NativeBundle& bundle, std::string_view key);

  // Screen points: the always-visible corner button, the clear screen's next button, the fail
  // screen's skip and decline buttons, and a point over no UI at all.
  static constexpr engine::Vector2 kCornerButton{100.0f, 1900.0f};
  static constexpr engine::Vector2 kNextButton{500.0f, 400.0f};
  static constexpr engine::Vector2 kSkipButton{500.0f, 400.0f};
  static constexpr engine::Vector2 kRetryButton{500.0f, 200.0f};
  static constexpr engine::Vector2 kFreeSpot{500.0f, 1200.0f};

  testsupport::TestWorld world{{.frameSeconds = 1.0 / 60.0, .dataDirectory = true}};
  std::shared_ptr<RecordingSdk> sdk = std::make_shared<RecordingSdk>();

  marudo::GameManager* game = nullptr;
  marudo::StageManager* stages = nullptr;
  marudo::UIManager* ui = nullptr;
  marudo::AdManager* ads = nullptr;
  engine::Camera* camera = nullptr;
  engine::GameObject* clearPanel = nullptr;
  engine::GameObject* failPanel = nullptr;
  TestPanel* mugungwhaPanel = nullptr;
  TestPanel* dalgonaPanel = nullptr;
  int cornerButtonClicks = 0;
};

}  // namespace flowtest
