#pragma once
// Tug of war: the player's team of contestants against a team of devils on two platforms high
// above the floor. After a three-two-one countdown every tap adds pull power, which drains
// while the player does not tap; twice a second the rope's centre steps towards the player's
// side (-z) when the power is above half and towards the devils' (+z) when below. The centre
// reaching -7.8 on world z wins, +7.8 loses, and the losing team is pulled off its platform.
// There is no time limit. The pulling booster makes each winning step 1.7 times as long.
//
// The centre eases towards its target every frame by a fixed share, so how fast it moves
// depends on the frame rate; the end test reads the eased position, not the target.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "game/common/round.h"
#include "game/rounds/tug_of_war/manual_panel_tug_of_war.h"
#include "game/rounds/tug_of_war/step_name_tug_of_war.h"
#include "game/rounds/tug_of_war/tug_of_war_team.h"

namespace marudo {

class Participant;

class TugOfWarRound : public RoundBase {
 public:
  // The centre's world z at which the round is won (-) or lost (+).
  static constexpr float kEndZ = 7.8f;
  // World height the centre is held at, and the share of the way to its target it covers
  // each frame.
  static constexpr float kCentreHeight = 48.64f;
  static constexpr float kCentreEasing = 0.125f;
  // Pull power: full scale, what a tap adds, what drains per second without one.
  static constexpr float kPowerMax = 10.0f;
  static constexpr float kPowerPerTap = 1.0f;
  static constexpr float kPowerDrainPerSecond = 3.0f;
  // Seconds between two steps of the rope.
  static constexpr float kPullInterval = 0.5f;
  // A winning step's length with the pulling booster.
  static constexpr float kBoosteredStepFactor = 1.7f;
  // Seconds: the hint before the countdown; each digit's grow, stay and fold.
  static constexpr float kHintSeconds = 1.0f;
  static constexpr float kCounterScaleSeconds = 0.25f;
  static constexpr float kCounterStaySeconds = 0.5f;
  static constexpr int kCountdownFrom = 3;

  StepName_TugOfWar nowStepName = StepName_TugOfWar::Playing;
  engine::Ref<engine::Transform> mapCenterTr;
  engine::Ref<TugOfWarTeam> player_Team;
  engine::Ref<TugOfWarTeam> enemy_Team;
  engine::Ref<engine::GameObject> tug;
  engine::Ref<engine::GameObject> tugCutter;
  engine::Ref<engine::GameObject> flagObj;
  engine::Ref<engine::Transform> teamCenterTr;
  float teamCenterTargetPosZ = 0.0f;

  // Midpoint of the two team objects (the origin without both).
  engine::Vector3 TeamCenter() const;
  // The pulling booster is bought in this stage; read afresh whenever asked.
  bool IsRVBoostered() const;
  // The pull power 0…kPowerMax; 0 until the pull loop runs.
  float Power() const { return power_; }
  // The pull loop runs (the countdown is over and the game is not decided).
  bool IsPulling() const { return pulling_; }
  // The first member of the player's team, or null.
  Participant* Player() const;

  // Both teams set up and holding the rope, the centre's target back to 0. A stage whose
  // data lacks a team, its members or the moving centre is refused with one error naming
  // the field.
  void InitializeRound() override;
  engine::Routine InGameRoutine() override;
  engine::Routine RoundClearPerformance_Clear();
  engine::Routine RoundClearPerformance_Fail();
  void MakeStepName(StepName_TugOfWar stepName);
  void AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const override;

  // The stage's tutorial panel, or null.
  ManualPanel_TugOfWar* ManualPanel() const;
  // The first missing piece of stage data, named as its field; empty when complete.
  std::string MissingStageData() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine CountdownRoutine();
  // One step of the rope from the centre's current z, by the power.
  void StepTarget(float centreZ);

  float power_ = 0.0f;
  float pullTimer_ = 0.0f;
  bool pulling_ = false;
  // Kept for the teardown, when the scene's managers may already be gone.
  engine::Ref<ManualPanel_TugOfWar> panel_;
};

}  // namespace marudo
