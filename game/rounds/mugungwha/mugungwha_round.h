#pragma once
// Red light, green light: 11 × 5 contestants behind a start line, a giant doll at the far end
// that sings with its back turned and then turns to look, devils standing by who shoot
// whoever moved while it looked, a 60-second timer. The player holds to run and lets go to
// stop; crossing the end line wins, being shot or running out of time loses.
//
// Contestants are judged by their state when the shots are fired: one the end-line watch has
// made Cleared by then, even after it was caught, is spared; a player who crosses during a look
// cuts the rest of it short, but its checks and the shots still come before the clear.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text/text_mesh.h"
#include "game/common/round.h"
#include "game/common/rv_type_name.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"
#include "game/rounds/common/booster_effect_subscription.h"
#include "game/rounds/mugungwha/detector.h"
#include "game/rounds/mugungwha/manual_panel_mugung_wha.h"
#include "game/rounds/mugungwha/step_name_mugung_wha.h"
#include "game/ui/panel_booster_rv.h"

namespace marudo {

class MugungwhaRound : public RoundBase {
 public:
  // The start grid: x spread over this range (world units) about the start line, rows this
  // far apart behind it.
  static constexpr float kGridHalfWidth = 10.0f;
  static constexpr float kRowSpacing = 3.0f;
  static constexpr float kContestantScale = 1.5f;
  // Seconds of the hint before play, of the ending performances, of the head's last turn.
  static constexpr float kHintSeconds = 2.0f;
  static constexpr float kEndingSeconds = 2.0f;
  static constexpr float kEndTurnSeconds = 1.0f;
  // The fail orbit around the fallen player: radius (world units), angular speed (rad/s) and
  // the height rising from kOrbitLowHeight to kOrbitHighHeight over 5 s.
  static constexpr float kOrbitRadius = 9.0f;
  static constexpr float kOrbitAngularSpeed = 0.5f;
  static constexpr float kOrbitLowHeight = 10.0f;
  static constexpr float kOrbitHighHeight = 12.0f;
  static constexpr float kOrbitRiseRate = 0.2f;

  std::vector<engine::Ref<Enemy>> nowEnemies;
  engine::Ref<Enemy> detectorDevil;
  engine::Ref<engine::MeshRenderer> ground;
  engine::Ref<engine::Transform> participantsParent;
  engine::Ref<Detector> detector;
  engine::Ref<engine::MeshRenderer> startLine;
  engine::Ref<engine::MeshRenderer> endLine;
  engine::Ref<engine::TextMesh> timerText;
  engine::Prefab soccerBallTemplate;
  int initialRemainedSec = 60;
  // The start grid, columns × rows of contestants (stage data; the stage's content sets it).
  int horizontalSpawnCount = 11;
  int verticalSpawnCount = 5;

  StepName_MugungWha nowStepName = StepName_MugungWha::Play_3p;
  engine::Ref<Participant> nowPlayer;
  int nowRemainedSec = 0;
  std::vector<engine::Ref<Participant>> nowTotalParticipants;
  engine::RoutineHandle nowClearDetectingRoutine;

  // The player is cleared or dead, or the time is out.
  bool RoundBreakCondition() const;
  // Everyone but the player, in set-up order.
  std::vector<engine::Ref<Participant>> AiParticipants() const;

  // The stage's grid, horizontalSpawnCount × verticalSpawnCount.
  void InitializeRound() override;
  void InitializeRound(int horizontalSpawnCount, int verticalSpawnCount);
  engine::Routine InGameRoutine() override;
  void AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const override;

  // The step's camera plan and panel objects.
  void MakeStepName(StepName_MugungWha stepName);
  // Head to the field at once.
  void ReadyToPlay();
  // "mm : ss"; nothing for a negative value.
  void SetTimerText(int sec);
  void SetParticipantDead(Participant& participant);
  void ShotBall(Enemy& shotEnemy, Participant& hitParticipant);
  void EquipSoccerBall(Enemy& shotEnemy, bool b);
  void AllRunControlAI();
  engine::Routine TimerRoutine();
  engine::Routine ParticipantClearDetectRoutine();
  // Waits awaitTime seconds, or less once RoundBreakCondition holds.
  engine::Routine WaitForSeconds_IfPlayerIsNotRoundBreakCondition(float awaitTime);
  engine::Routine RoundEnd_ByClear();
  engine::Routine RoundEnd_ByDead();
  engine::Routine RoundEnd_ByTimeOver();

  // The stage's tutorial panel, or null.
  ManualPanel_MugungWha* ManualPanel() const;
  // "01 : 00" for 60; empty for a negative value.
  static std::string TimerString(int sec);

 protected:
  void OnDestroy() override;

 private:
  void OnBoosterEffect(RVTypeName type);
  engine::Routine BallFlightRoutine(engine::Ref<engine::Transform> ball, engine::Vector3 from,
                                    engine::Ref<Participant> target);

  // Kept for the teardown, when the scene's managers may already be gone.
  engine::Ref<ManualPanel_MugungWha> panel_;
  BoosterEffectSubscription booster_;
};

}  // namespace marudo
