#pragma once
// The squid battle: a turn-based duel with hammers between the player and a boss devil, 100 hit
// points each. Every turn a power gauge swings; the player taps to stop it and strikes the
// harder the nearer the middle it stopped (5 to 40), then the devil strikes back with a random
// strength, softened as the player weakens. The player always strikes first, so a blow that
// takes the devil to 0 wins even at low hit points. The power booster slows the swing and
// doubles the player's blows, never the devil's.
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/common/round.h"
#include "game/contestants/enemy.h"
#include "game/contestants/human.h"
#include "game/contestants/participant.h"
#include "game/rounds/squid_battle/manual_panel_squid_battle.h"
#include "game/rounds/squid_battle/step_name_squid_battle.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace marudo {

class SquidBattleRound : public RoundBase {
 public:
  // Hit points are held within 0…kHpScale whatever maxHp is; the gauges show them over it.
  static constexpr float kHpScale = 100.0f;
  // The devil's strength: a gauge value drawn in this range, softened down to kDevilSoftest of
  // the blow as the player's hit points run out.
  static constexpr float kDevilMinGauge = 0.2f;
  static constexpr float kDevilMaxGauge = 1.0f;
  static constexpr float kDevilSoftest = 0.85f;
  // The player's blow is doubled with the booster.
  static constexpr float kBoostedDamageFactor = 2.0f;
  // Share of the Attack clip before the blow lands, and after it.
  static constexpr float kBlowLandsShare = 0.45f;
  static constexpr float kBlowRecoversShare = 0.55f;
  static constexpr float kBeforeBlowSeconds = 0.05f;
  // The blow's camera shake: radius (world units), seconds.
  static constexpr float kShakeRadius = 0.05f;
  static constexpr float kShakeSeconds = 0.1f;
  // The clear: the walk to kClearWalkTarget (world), the turn to face back, the dance.
  static constexpr float kClearWalkSeconds = 2.25f;
  static constexpr float kClearTurnSeconds = 0.5f;
  static constexpr float kClearTurnYaw = 180.0f;
  static constexpr float kClearDanceSeconds = 1.0f;
  static constexpr float kConfettiHeight = 4.0f;
  static constexpr float kConfettiSide = 2.0f;
  static constexpr float kConfettiScale = 1.5f;
  // The fail: the devil dances this long over the beaten player.
  static constexpr float kFailDanceSeconds = 2.25f;
  // Seconds the player takes to face the way out before walking it.
  static constexpr float kFaceTheWayOutSeconds = 0.25f;

  StepName_SquidBattle nowStepName = StepName_SquidBattle::Battle;
  engine::Ref<Participant> player;
  engine::Ref<Enemy> devil;
  float maxHp = 100.0f;
  float playerHp = 0.0f;
  float rivalHp = 0.0f;
  float stopSinePerone = 0.0f;
  engine::Ref<SimpleGaugeBar> powerGuageBar;
  engine::Ref<SimpleGaugeBar> playerGuageBar;
  engine::Ref<SimpleGaugeBar> rivalGuageBar;
  engine::Ref<engine::Transform> cameraCenterTr;

  // Stage data (the stage's content sets them): the player's blow at the gauge's edges and at
  // its middle, and the swing's speed range in radians per second, drawn per turn, with the
  // booster's fixed speed.
  float minDamage = 5.0f;
  float maxDamage = 40.0f;
  float minSwingSpeed = 4.0f;
  float maxSwingSpeed = 6.0f;
  float boostedSwingSpeed = 3.0f;

  // The power booster is bought for this stage.
  bool IsRVBoostered() const;

  // Both fighters back to maxHp and in their fighting stance, the gauges full and the power
  // gauge at rest. A stage-data fault is logged once, naming the field, and its default used.
  void InitializeRound() override;
  engine::Routine InGameRoutine() override;
  void AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const override;

  // The step's camera plan and panel objects.
  void MakeStepName(StepName_SquidBattle stepName);
  // Swings the power gauge until a touch goes down over no UI element; the stopping value is
  // left in stopSinePerone.
  engine::Routine AwaitSelctedGuage();
  // The player's blow for a gauge value g (0…1): full at the middle, least at the edges.
  float GetDamage(float g, bool isRVboostered) const;
  // One blow: the attacker swings, the hit one recoils and bleeds, and loses the damage.
  engine::Routine AttackAndHit(engine::Ref<Human> attacker, engine::Ref<Human> hit, bool isAttackerIsPlayer, float damage);
  engine::Routine RoundClearPerformance_Clear();
  engine::Routine RoundClearPerformance_Fail();

  // The devil's blow for a strength u drawn in kDevilMinGauge…kDevilMaxGauge, softened by the
  // player's hit points: never boosted.
  float RivalDamage(float u) const;
  // The faults of the stage data, one message each naming the field; empty when sound.
  std::vector<std::string> StageDataFaults() const;
  // The stage's tutorial panel, or null.
  ManualPanel_SquidBattle* ManualPanel() const;

  // The blow for a gauge value through an ease-in curve, between the two limits.
  static float DamageFor(float g, bool isRVboostered, const engine::AnimationCurve& easeIn, float minDamage, float maxDamage);

 protected:
  void OnDestroy() override;

 private:
  void ApplyStageDataDefaults();
  void SetHpText(bool ofRival, float hp);
  // The camera's target in the Fail scene: the middle of the player's body mesh.
  engine::Vector3 PlayerBodyCentre() const;

  // Kept for the teardown, when the scene's managers may already be gone.
  engine::Ref<ManualPanel_SquidBattle> panel_;
};

}  // namespace marudo
