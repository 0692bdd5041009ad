/*
 * Puts the round gauge back to an empty, hidden state in the coming stage's look; a missing
 * background or fill is skipped, while a missing gauge ends the call with an error.
 */
#include "game/ui/progress_bar_set.h"

#include "engine/core/debug.h"
#include "game/common/stage_plan.h"
#include "game/ui/widgets/simple_anim.h"

namespace marudo {

void ProgressBarSet::InitializeProgressBarSet(const StagePlan& stagePlan) {
  SimpleGaugeBar* gauge = gaugeBar.get();
  if (gauge == nullptr) {
    engine::Debug::LogError("ProgressBarSet: gaugeBar is not set; point it at the set's SimpleGaugeBar", this);
    return;
  }
  gauge->SetPeroneManual(0.0f);
  if (engine::Image* back = gauge->background.get()) back->color = stagePlan.guageBackgroundColor;
  if (engine::Image* fill = gauge->fillRect.get()) {
    fill->sprite = stagePlan.fillRectSprite;
    fill->color = stagePlan.guageFillRectColor;
  }
  // The first false hides; the second asks for no smooth lead-in from the current pose.
  if (SimpleAnim* anim = GetComponent<SimpleAnim>()) anim->SetAnim(false, false);
}

}  // namespace marudo
