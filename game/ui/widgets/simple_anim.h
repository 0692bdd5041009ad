#pragma once
// Curve-driven show/hide of one UI element (or a plain object). The element is put in its
// hidden pose when created and animates in on SetAnim(true) and out on SetAnim(false); while
// it is hidden or animating, its image does not catch touches when it carries a button or an
// event trigger, so a button under a hidden element can never be pressed.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/common/visibility_animation.h"
#include "game/ui/widgets/anim_curv_plan.h"

namespace marudo {

class SimpleAnim : public VisibilityAnimation {
 public:
  // Length of the optional linear lead-in to a plan's start values, in seconds.
  static constexpr float kSmoothLeadInSeconds = 0.15f;

  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::Image> img;
  engine::Ref<engine::RawImage> rawImg;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Text> textMesh;
  bool isContainTextmesh = false;
  bool isContainImage = false;
  bool isContainRawImage = false;
  bool isContainSpriteRenderer = false;

  // Designer data; per situation only the first plan is used.
  std::vector<AnimCurvPlan> animCurvPlans;

  engine::RoutineHandle nowAnimRoutine;
  bool isOn = false;
  bool isAnimChanging = false;

  // Show (On) or hide (Off). A repeat of the last request is ignored, except on an element
  // with only an On plan, which replays it (a pulse). Inactive elements ignore requests.
  void SetAnim(bool _isOn, bool useSmooth);
  // The show/hide rule's request: SetAnim(b, false).
  void AnimateVisibility(bool b) override { SetAnim(b, false); }

  void SetStartStatus();
  void SetEndStatus();
  void SetEndStatusAndBake();

  AnimCurvPlan* GetAnimCurvPlan(AnimCurv_SituationEnum situation);
  bool IsContainSituationEnum(AnimCurv_SituationEnum situation) const;
  bool IsOnlyOnAnim() const;
  bool IsOnlyAfterAnim() const;

  // Writes each curve of the situation's plan at one normalised time.
  void PreviewAnimStart(AnimCurv_SituationEnum situation, float time);
  void PreviewAnimStart(AnimCurv_SituationEnum situation, bool useEndValue);
  void SetMiddletatus();

  engine::Button* ThisButton() const;
  engine::EventTrigger* ThisEventTrigger() const;
  bool IsContainButton() const { return ThisButton() != nullptr; }
  bool IsContainEventTrigger() const { return ThisEventTrigger() != nullptr; }

  // The property as the animation sees it (UI graphics use the anchored position).
  void MakeAnimCurvTr(AnimCurv_ControlThingEnum thing, float value);
  float ReadAnimCurvTr(AnimCurv_ControlThingEnum thing) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void RefreshComponents();
  bool IsUiGraphic() const { return isContainTextmesh || isContainImage || isContainRawImage; }
  void SetTouchable(bool touchable);
  void Bake();
  void ApplyStandardValues(const std::vector<StandardValue>& values);
  // Logs the data fault ("<name>이 이상") and answers null when the plan is missing.
  AnimCurvPlan* RequirePlan(AnimCurv_SituationEnum situation);
  engine::Routine AnimRoutine(bool on, bool useSmooth);
  engine::Routine AfterLoopRoutine();
};

}  // namespace marudo
