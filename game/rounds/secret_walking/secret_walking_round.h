#pragma once
// Secret walking: the player creeps from a start line to an end line past a row of devils.
// Holding the screen speeds the walk up, letting go slows it down; walking at or above the
// detection speed for more than kDetectionSeconds in a row gets the player noticed, and every
// devil kicks a football at the player (the round is lost). Crossing the end line (world z)
// wins. No time limit. The booster makes the player unnoticeable and faster.
//
// The player and the devils are made at every stage assembly and die with the stage copy.
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "game/common/round.h"
#include "game/contestants/enemy.h"
#include "game/contestants/human.h"
#include "game/contestants/participant.h"
#include "game/rounds/secret_walking/manual_panel_secret_walking.h"
#include "game/rounds/secret_walking/step_name_secret_walking.h"

namespace marudo {

class SecretWalkingRound : public RoundBase {
 public:
  // Walking speed w runs 0…1; these are its rates per second while held and while let go.
  static constexpr float kAcceleration = 0.35f;
  static constexpr float kDeceleration = 0.5f;
  // w at or above this is fast enough to be noticed, for longer than kDetectionSeconds.
  static constexpr float kDetectionSpeed = 0.75f;
  static constexpr float kDetectionSeconds = 2.0f;
  // World units per second at w = 1, plain and boosted; the walk clip's speed factor boosted.
  static constexpr float kWalkSpeed = 3.5f;
  static constexpr float kBoostedWalkSpeed = 6.0f;
  static constexpr float kBoostedAnimFactor = 5.0f;
  // The hold hint shows while the progress is below this share of the way.
  static constexpr float kHintProgress = 0.1f;
  // The speed text shows 100 × w remapped onto 0…kSpeedTextMax.
  static constexpr float kSpeedTextMax = 1.3f;
  static constexpr float kStateMarkSeconds = 0.15f;

  StepName_SecretWalking nowStepName = StepName_SecretWalking::Walking;
  engine::Ref<Participant> nowPlayer;
  std::vector<engine::Ref<Enemy>> enemies;
  engine::Prefab soccerBallTemplate;
  std::vector<engine::Ref<engine::Transform>> enemySpawnTrs;
  engine::Ref<engine::Transform> startLineTr;
  engine::Ref<engine::Transform> endLineTr;

  // Run-time walk state, as the walk left it last frame: the speed (0…1) and the seconds of
  // fast walking in a row.
  float nowWalkingSpeed = 0.0f;
  float nowDetectionTime = 0.0f;

  // The booster offer of this stage is bought; read afresh whenever asked.
  bool IsRVBoostered() const;

  // Gauge and text to 0, then the player and the devils. Designer data faults (no devil
  // anchors, a missing line, an end line not ahead along +z) are logged naming the field.
  void InitializeRound() override;
  void SpawnParticipant();
  engine::Routine InGameRoutine() override;
  engine::Routine RoundClearPerformance_Clear();
  engine::Routine RoundClearPerformance_Fail();
  void MakeStepName(StepName_SecretWalking stepName);
  void AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const override;

  // One devil kicks a ball at the player and knocks it over half-way through the kick.
  engine::Routine KickAndShot(engine::Ref<Enemy> enemy, engine::Ref<Participant> player);
  // The ball from the devil's right foot to the participant's live body centre in 0.35 s.
  engine::Routine ShotBall(engine::Ref<Enemy> shotEnemy, engine::Ref<Participant> hitParticipant);
  // Acts at once: camera shake, head wound, rag-doll, an impulse along `forceDirection`.
  void CastAwayRoutine(Human& human, const engine::Vector3& forceDirection);

  // The stage's tutorial panel, or null.
  ManualPanel_SecretWalking* ManualPanel() const;
  // Whether the set-up data lets the walk be played; false after a logged data fault.
  bool IsPlayable() const;

 protected:
  void OnDestroy() override;

 private:
  void SetSpeedDisplay(float walkingSpeed, bool noticed);
  void ShowStateMark(bool b);
  void SetHoldHint(bool b);

  // Kept for the teardown, when the scene's managers may already be gone.
  engine::Ref<ManualPanel_SecretWalking> panel_;
};

}  // namespace marudo
