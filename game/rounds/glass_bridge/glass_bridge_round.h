#pragma once
// The glass bridge: ranks of two glass footholds each, one strong and one weak, drawn when
// the stage is assembled. The player taps a pane of the next rank and jumps onto it: strong
// glass carries the player on, weak glass shatters and the player falls, which fails the
// round. Crossing every rank and jumping onto the far platform clears it. The hint booster
// makes every strong pane glow.
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/common/round.h"
#include "game/common/rv_type_name.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"
#include "game/rounds/common/booster_effect_subscription.h"
#include "game/rounds/glass_bridge/foot_hold_rank_parent.h"
#include "game/rounds/glass_bridge/manual_panel_glass_bridge.h"
#include "game/rounds/glass_bridge/step_name_glass_bridge.h"
#include "game/ui/panel_booster_rv.h"

namespace marudo {

class GlassBridgeRound : public RoundBase {
 public:
  // Every jump: seconds in the air (after the 0.44 s wind-up) and the top of its arc (metres).
  static constexpr float kJumpSeconds = 0.6f;
  static constexpr float kJumpHeight = 2.0f;
  // The clear performance: seconds before the bridge explodes, between two ranks, after the
  // last one, and of the confetti; the confetti's place about the player and its scale.
  static constexpr float kBeforeExplodeSeconds = 1.0f;
  static constexpr float kRankExplodeInterval = 0.15f;
  static constexpr float kAfterExplodeSeconds = 1.5f;
  static constexpr float kConfettiSeconds = 1.0f;
  static constexpr float kConfettiUp = 4.0f;
  static constexpr float kConfettiSide = 2.0f;
  static constexpr float kConfettiScale = 2.0f;
  // The fall, watched before the fail screen.
  static constexpr float kFailSeconds = 3.0f;

  engine::Ref<Enemy> devil;
  engine::Color footHoldSelectColor = engine::Color::white;
  engine::Ref<FootHoldRankParent> footHoldRankParent;
  engine::Ref<Participant> player;
  engine::AnimationCurve jumpHeightCurve = engine::AnimationCurve::Mountain();
  engine::Ref<engine::Transform> lastJumpTr;
  std::vector<engine::Color> footHoldRankColors;

  StepName_GlassBridge nowStepName = StepName_GlassBridge::AwaitSelectFootHold;
  // The pane being jumped onto or last landed on; null before the first choice.
  engine::Ref<FootHold> nowSelectedFootHold;

  // What is wrong with the stage data, one line per fault naming the field; empty when the
  // bridge can be played.
  std::vector<std::string> StageDataFaults() const;

  void InitializeRound() override;
  engine::Routine InGameRoutine() override;
  void AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const override;

  engine::Routine RoundClearPerformance_Clear();
  engine::Routine RoundClearPerformance_Fail();
  // The step's camera plan and panel objects.
  void MakeStepName(StepName_GlassBridge stepName);
  void SeeTheGlassAllStrongFootHold(bool b);

  // The stage's tutorial panel, or null.
  ManualPanel_GlassBridge* ManualPanel() const;

 protected:
  void OnDestroy() override;

 private:
  // The foothold of `rank` under the screen point, by the first thing the camera's ray hits;
  // null for anything else.
  FootHold* FootHoldUnder(const FootHoldRank& rank, engine::Vector3 screenPoint) const;
  engine::Vector3 PlayerBodyCentre() const;
  void OnBoosterEffect(RVTypeName type);

  // Kept for the teardown, when the scene's managers may already be gone.
  engine::Ref<ManualPanel_GlassBridge> panel_;
  BoosterEffectSubscription booster_;
};

}  // namespace marudo
