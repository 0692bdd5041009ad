#pragma once
// A round small enough to script: it follows the round protocol (set-up at assembly, an
// in-game routine the scene flow waits for, a step that picks the camera and the panel's
// objects, the booster offer hidden once decided) and ends as the test decides.
#include <optional>
#include <string>

#include "content/main_scene.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"
#include "game/common/manual_panel.h"
#include "game/common/round.h"
#include "game/common/scene_name.h"
#include "game/common/stage_name.h"

namespace gametest {

// Each step's number is the in-game camera it uses.
enum class StepName_TestRound { Waiting = 0, Decided = 1 };

class ManualPanel_TestRound final : public marudo::ManualPanel<StepName_TestRound> {
 public:
  int initializeCalls = 0;
  void InitializeManualPanel() override { ++initializeCalls; }
};

class TestRound final : public marudo::RoundBase {
 public:
  using marudo::RoundBase::InitializeRound;

  // Set by the stage content: the in-game scene and the stage this copy plays.
  marudo::SceneName inGameScene = marudo::SceneName::InGame_Mugungwha;
  marudo::StageName stageName = marudo::StageName::Mugungwha;

  int initializeCalls = 0;
  bool inGameStarted = false;
  StepName_TestRound nowStepName = StepName_TestRound::Waiting;

  // Added to the camera's target in the round's in-game scene when set (world units).
  std::optional<engine::Vector3> cameraLead;

  void InitializeRound() override { ++initializeCalls; }
  engine::Routine InGameRoutine() override;
  void AimCamera(marudo::SceneName scene, const marudo::CameraPlan& plan, float accumTime,
                 marudo::CameraAim& aim) const override;

  // The outcome the round announces on its next frame in play.
  void Decide(bool cleared) { decision_ = cleared; }

 private:
  void MakeStepName(StepName_TestRound step);
  ManualPanel_TestRound* Panel() const;

  std::optional<bool> decision_;
};

struct TestStageSettings {
  marudo::StageName stageName = marudo::StageName::Mugungwha;
  marudo::SceneName inGameScene = marudo::SceneName::InGame_Mugungwha;
  bool startByMouseButtonDown = true;
};

// The stage content of a test round: its tutorial panel (one label per step), two in-game
// cameras, a shared camera set, and the StagePlan ("test-" + stage name as unique string).
content::StageContent TestStageContent(const TestStageSettings& settings);

}  // namespace gametest
