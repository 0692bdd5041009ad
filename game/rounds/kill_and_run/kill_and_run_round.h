#pragma once
// Kill and run: the player, armed with a hammer, is steered by dragging like a virtual
// joystick (it turns towards the drag and runs) through an arena of frightened devils; any
// devil in reach in front of it is struck down with one blow. Every devil down clears; the
// timer (180 s by default) running out fails.
//
// The round creates the player and the devils itself at assembly, one per anchor of
// spawnTrs, with a hidden chase marker per devil that the hint booster switches on.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/physics/collider.h"
#include "game/common/round.h"
#include "game/common/rv_type_name.h"
#include "game/contestants/chasing_ui.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"
#include "game/rounds/common/booster_effect_subscription.h"
#include "game/rounds/kill_and_run/manual_panel_kill_and_run.h"
#include "game/rounds/kill_and_run/step_name_kill_and_run_round.h"
#include "game/ui/panel_booster_rv.h"

namespace marudo {

class ParticipantFunction_KillAndRun;

class KillAndRunRound : public RoundBase {
 public:
  // A held touch farther than this from the drag origin (screen pixels) steers and runs.
  static constexpr float kDragDeadZonePixels = 10.0f;
  // Share of the way to the drag's yaw the player turns per frame.
  static constexpr float kTurnShare = 0.1f;
  // Running speed, world units per second.
  static constexpr float kRunSpeed = 10.0f;
  // The wall probe around the body centre of the next position (world units).
  static constexpr float kWallProbeRadius = 0.5f;
  // The reach: a box of these half-extents swept this far ahead of the body centre.
  static constexpr float kReachHalfExtent = 1.0f;
  static constexpr float kReachDistance = 2.0f;
  // The clear performance, seconds; the confetti above the player (world units) and its scale.
  static constexpr float kClearPauseSeconds = 0.5f;
  static constexpr float kClearTurnSeconds = 0.5f;
  static constexpr float kClearDanceSeconds = 2.0f;
  static constexpr float kConfettiHeight = 4.0f;
  static constexpr float kConfettiScale = 1.5f;

  // Anchor 0 places the player, every further anchor one devil (stage data).
  std::vector<engine::Ref<engine::Transform>> spawnTrs;
  int initialRemainedSec = 180;
  int nowRemainedSec = 0;
  engine::Ref<Participant> nowPlayer;
  std::vector<engine::Ref<ChasingUi>> nowChasingUis;
  std::vector<engine::Ref<Enemy>> nowEnemys;
  StepName_KillAndRunRound nowStepName = StepName_KillAndRunRound::Killing;

  // Devils not yet struck down.
  int LiveEnemyCount() const;

  void InitializeRound() override;
  void SpawnParticipant();
  engine::Routine InGameRoutine() override;
  engine::Routine TimerRoutine();
  engine::Routine RoundClearPerformance_Clear();
  engine::Routine RoundClearPerformance_Fail();
  void MakeStepName(StepName_KillAndRunRound stepName);
  // "mm : ss" of sec modulo one hour; nothing for a negative value.
  void SetTimerText(int sec);
  void AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const override;

  // The live-or-dead devil in reach in front of the participant, or null.
  Enemy* GetDetectedEnemy(const Participant& participant) const;
  // Up the screen 0°, right +90°, left -90°, down ±180°; 0° for a drag of no length.
  static float GetMouseAngle180(engine::Vector2 drag);
  static std::vector<engine::Collider*> GetCols(const engine::Vector3& position, float radius, int layerMask);
  // Any floor-layer collider within kWallProbeRadius of the point.
  static bool IsColliderExist(const engine::Vector3& position);
  // Every marker follows (true) or hides (false).
  void StartAllChasingUI(bool b);

  ManualPanel_KillAndRun* ManualPanel() const;
  static std::string TimerString(int sec);
  // The player's own function, or null.
  ParticipantFunction_KillAndRun* PlayerFunction() const;

 protected:
  void OnDestroy() override;

 private:
  void ReportDataFaults() const;
  void ShowLiveEnemyCount();
  void SetHint(bool b);
  // One frame of steering while the touch is held: turn, and run unless a wall is in the way.
  void Steer(engine::Vector2 drag);

  // Kept for the teardown, when the scene's managers may already be gone.
  engine::Ref<ManualPanel_KillAndRun> panel_;
  BoosterEffectSubscription booster_;
};

}  // namespace marudo
