#pragma once
// Marbles, odd or even: a devil rival closes its hand over 3 to 6 marbles and the player
// answers odd or even. A right answer wins that many marbles, a wrong one only shakes the
// camera; the round is cleared once the player holds 10 or more, and cannot be lost. The
// see-the-marbles booster makes the rival's hand see-through, so the marbles can be counted.
//
// One answer is taken per question: only while the buttons are up (SelectOddOrEven), and the
// step moves on as the answer is taken, so a second tap in the same frame, on either button,
// or a tap during the reveal, is not counted again.
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "game/common/round.h"
#include "game/common/rv_type_name.h"
#include "game/contestants/enemy.h"
#include "game/contestants/human_anim_type_name.h"
#include "game/contestants/participant.h"
#include "game/contestants/real_hand_anim_type_name.h"
#include "game/rounds/common/booster_effect_subscription.h"
#include "game/rounds/odd_or_even/manual_panel_odd_or_even.h"
#include "game/rounds/odd_or_even/marble.h"
#include "game/rounds/odd_or_even/step_name_odd_or_even.h"
#include "game/ui/panel_booster_rv.h"

namespace marudo {

class OddOrEvenRound : public RoundBase {
 public:
  // Marbles the player needs to clear the round.
  static constexpr int kClearMarbleCount = 10;
  // The rival's hand holds this many marbles, both included.
  static constexpr int kMinBettingMarbleCount = 3;
  static constexpr int kMaxBettingMarbleCount = 6;
  // The wrong answer's camera shake: radius (world units), seconds.
  static constexpr float kWrongShakeRadius = 0.03f;
  static constexpr float kWrongShakeSeconds = 0.1f;

  std::shared_ptr<engine::Material> transparentHandMat;
  engine::Ref<Participant> player;
  engine::Ref<Enemy> rival;
  int initialPlayerMarbleCount = 0;
  std::vector<engine::Ref<Marble>> nowMarbles;
  StepName_OddOrEven nowStepName = StepName_OddOrEven::SelectOddOrEvenBefore;
  int nowPlayerMarbleCount = 0;
  int nowEnemyMarbleCount = 0;  // not used by the round
  bool isBtnSelecting = false;  // not used by the round
  int nowBettingMarbleCount = 0;

  bool IsClearRound() const { return nowPlayerMarbleCount > kClearMarbleCount - 1; }
  // The see-the-marbles booster was bought in this stage.
  bool IsRVboostered() const;

  // Marbles collected and hidden, the player's count from initialPlayerMarbleCount, the
  // player and the rival in their waiting poses. Missing parts and too few marbles are
  // reported by field name.
  void InitializeRound() override;
  engine::Routine InGameRoutine() override;
  engine::Routine QuestionRoutine();
  engine::Routine AfterSelectRoutine(int bettingCount, bool isOdd);
  engine::Routine Performance_Clear();

  static bool IsCorrect(int n, bool isOdd) { return (n % 2 != 0) == isOdd; }
  // The first count marbles shown, the others hidden.
  void SetMarbles(int count);
  // The step's camera plan, panel objects and gauge background colour.
  void MakeStepName(StepName_OddOrEven stepName);
  // An answer for the question on screen; ignored unless the buttons are up.
  void WhenSelectedOddOrEvenBtn(bool isOdd);

  // The stage's tutorial panel, or null.
  ManualPanel_OddOrEven* ManualPanel() const;
  // The skin object on the rival's right hand (the hand that holds the marbles), or null.
  engine::GameObject* RivalHand() const;
  // Marbles on screen in the rival's hand.
  int ShownMarbleCount() const;

 protected:
  void OnDestroy() override;

 private:
  void OnBoosterEffect(RVTypeName type);
  void PlayHand(RealHandAnimTypeName name) const;
  void PlayRival(HumanAnimTypeName name) const;
  void ReportSetUpFaults() const;

  // Kept for the teardown, when the scene's managers may already be gone.
  engine::Ref<ManualPanel_OddOrEven> panel_;
  BoosterEffectSubscription booster_;
};

}  // namespace marudo
