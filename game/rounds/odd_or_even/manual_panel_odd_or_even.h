#pragma once
// The marbles stage's tutorial panel: the objects of each step (the odd and even buttons
// belong to SelectOddOrEven), the colours of the answer feedback and the marble counter.
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "game/common/manual_panel.h"
#include "game/rounds/odd_or_even/marble_displayer.h"
#include "game/rounds/odd_or_even/step_name_odd_or_even.h"

namespace marudo {

class ManualPanel_OddOrEven : public ManualPanel<StepName_OddOrEven> {
 public:
  engine::Ref<MarbleDisplayer> marbleDisplayer;
  engine::Color wrongColor{0.9f, 0.2f, 0.2f, 1.0f};
  engine::Color correctColor{0.2f, 0.8f, 0.35f, 1.0f};
  engine::Color normalColor{0.0f, 0.0f, 0.0f, 0.4f};

  // Every step's objects hidden, every counter slot empty. A panel whose SelectOddOrEven plan
  // lacks the odd or the even button, or that has no counter, is reported here, when the
  // stage is assembled.
  void InitializeManualPanel() override;
  // Bound to the answer buttons: true for odd, false for even. Passed to the live round,
  // which takes one answer per question.
  void OnClickedOddOrEvenBtn(bool isOdd);
  // The colour of the in-game gauge's background in that step.
  engine::Color GaugeBackgroundColor(StepName_OddOrEven step) const;

 private:
  void ReportMissingParts();
};

}  // namespace marudo
