/*
 * Sets up the marbles panel, passes its answer clicks on to the live round and picks the gauge
 * colour for a step. Set-up hides the steps' objects, empties the counter and then logs the parts
 * it lacks. The panel keeps no score or step of its own: the round asks it for the colour and
 * hands its counter the total.
 */
#include "game/rounds/odd_or_even/manual_panel_odd_or_even.h"

#include <string>

#include "engine/core/debug.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/odd_or_even/odd_or_even_btn.h"
#include "game/rounds/odd_or_even/odd_or_even_round.h"

namespace marudo {

void ManualPanel_OddOrEven::InitializeManualPanel() {
  // The panel lives on across stages; nothing of it shows until the round's first step.
  SetUI({});
  if (MarbleDisplayer* displayer = marbleDisplayer.get()) displayer->InitializeMarbleDisplayer();
  ReportMissingParts();
}

void ManualPanel_OddOrEven::ReportMissingParts() {
  if (!marbleDisplayer) {
    engine::Debug::LogError("ManualPanel_OddOrEven: marbleDisplayer is not set; point it at the panel's MarbleDisplayer", this);
  }
  bool hasOdd = false;
  bool hasEven = false;
  if (const PlanType* plan = GetUIPlan(StepName_OddOrEven::SelectOddOrEven)) {
    for (const auto& object : plan->sceneObjects) {
      if (!object) continue;
      // The true takes in hidden objects as well; SetUI({}) has just hidden them, so a search of
      // active ones would miss buttons that are there.
      for (const OddOrEvenBtn* button : object->GetComponentsInChildren<OddOrEvenBtn>(true)) {
        (button->isOdd ? hasOdd : hasEven) = true;
      }
    }
  }
  if (!hasOdd || !hasEven) {
    const std::string missing = !hasOdd && !hasEven ? "odd and even buttons" : (!hasOdd ? "odd button" : "even button");
    engine::Debug::LogError("ManualPanel_OddOrEven: uiPlans has no " + missing +
                                " in the SelectOddOrEven plan; add an object carrying OddOrEvenBtn for each answer to it",
                            this);
  }
}

void ManualPanel_OddOrEven::OnClickedOddOrEvenBtn(bool isOdd) {
  // Looked up on each click because the panel outlives the stage's round; with no live round the
  // click is dropped.
  StageManager* stages = StageManager::Instance();
  OddOrEvenRound* round = stages != nullptr ? stages->GetRound<OddOrEvenRound>(StageName::OddOrEven) : nullptr;
  if (round == nullptr) return;
  round->WhenSelectedOddOrEvenBtn(isOdd);
}

engine::Color ManualPanel_OddOrEven::GaugeBackgroundColor(StepName_OddOrEven step) const {
  switch (step) {
    case StepName_OddOrEven::ComfirmResult_Correct:
      return correctColor;
    case StepName_OddOrEven::ComfirmResult_Wrong:
      return wrongColor;
    // Steps without a verdict get the neutral colour, so the next question clears the last
    // verdict's.
    default:
      return normalColor;
  }
}

}  // namespace marudo
