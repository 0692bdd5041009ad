#pragma once
// The marbles stage's tip bar: a fill colour and a tutorial picture per message. The round
// does not drive it; it starts on PleaseSelect. A new picture flips in: the picture's scale
// follows the reverse mountain curve and the sprite changes half-way.
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/rounds/odd_or_even/progress_bar_type_name.h"

namespace marudo {

struct ProgressBar_OddOrEvenPlan {
  ProgressBarTypeName typeName = ProgressBarTypeName::None;
  engine::Color fillRectColor = engine::Color::white;
  std::shared_ptr<engine::Sprite> tutorialSprite;
};

class ProgressBar_OddOrEven : public engine::MonoBehaviour {
 public:
  // Seconds of a picture change.
  static constexpr float kChangeSeconds = 0.25f;

  engine::RoutineHandle nowChangeTutorialImgRoutine;
  engine::Ref<engine::Image> tutorialImg;
  engine::Ref<engine::Image> fillRect;
  engine::Ref<engine::Image> background;
  std::vector<ProgressBar_OddOrEvenPlan> progressBar_OddOrEvenPlans;
  // Index into progressBar_OddOrEvenPlans; -1 before the first message.
  int nowProgressBar_OddOrEvenPlan = -1;

  void InitializeProgressBar();
  // Nothing when the bar already shows that message; a message without a plan is logged.
  void SetProgressBar(ProgressBarTypeName typeName);
  void ChangeFillRectColor(const engine::Color& color);
  // A running change is stopped first.
  void ChangeTutorialMent(std::shared_ptr<engine::Sprite> sprite, float totalTime);
  // The message shown now (None before the first).
  ProgressBarTypeName NowTypeName() const;

 protected:
  void Start() override { InitializeProgressBar(); }

 private:
  engine::Routine ChangeTutorialImgRoutine(std::shared_ptr<engine::Sprite> sprite, float totalTime);
};

}  // namespace marudo
