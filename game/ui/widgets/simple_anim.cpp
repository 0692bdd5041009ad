/*
 * Plays an element's show, hide and idle curves. Creation puts the element in its shown pose,
 * bakes each plan's start and end values from it, then leaves it in the start pose. After that
 * SetAnim replaces the running routine with a new AnimRoutine, which optionally blends from the
 * current pose, waits the plan's delay, runs the curves and, if shown, goes on into the After
 * loop. The animated properties are read and written through ReadAnimCurvTr and MakeAnimCurvTr,
 * and curve progress is kept in the plans themselves.
 */
#include "game/ui/widgets/simple_anim.h"

#include <array>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace marudo {

namespace {

// Baking and the smooth lead-in both walk this list, so index i means the same property in each. A
// new property needs an entry here as well as a higher count; an unfilled slot would be value 0,
// LocalScale.
constexpr std::array<AnimCurv_ControlThingEnum, kAnimCurvControlThingCount> kAllThings = {
    AnimCurv_ControlThingEnum::LocalScale, AnimCurv_ControlThingEnum::Alpha, AnimCurv_ControlThingEnum::PositionX,
    AnimCurv_ControlThingEnum::PositionY, AnimCurv_ControlThingEnum::PositionZ};

}  // namespace

void SimpleAnim::Awake() {
  RefreshComponents();
  // Baking must come between the two poses: it records the current value of properties without a
  // curve, and those have to be the shown ones.
  SetEndStatusAndBake();
  SetStartStatus();
}

void SimpleAnim::Start() {
  // An element with only an After plan starts idling unasked; AnimRoutine finds no On plan and
  // goes straight to the loop.
  if (IsOnlyAfterAnim()) SetAnim(true, false);
}

void SimpleAnim::OnDestroy() {
  isOn = false;
  StopCoroutine(nowAnimRoutine);
  nowAnimRoutine = {};
}

void SimpleAnim::RefreshComponents() {
  tr = transform();
  img = GetComponent<engine::Image>();
  rawImg = GetComponent<engine::RawImage>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  textMesh = GetComponent<engine::Text>();
  isContainTextmesh = static_cast<bool>(textMesh);
  isContainImage = static_cast<bool>(img);
  isContainRawImage = static_cast<bool>(rawImg);
  isContainSpriteRenderer = static_cast<bool>(spriteRenderer);
}

engine::Button* SimpleAnim::ThisButton() const { return GetComponent<engine::Button>(); }
engine::EventTrigger* SimpleAnim::ThisEventTrigger() const { return GetComponent<engine::EventTrigger>(); }

// The first plan for the situation wins. The pointer leads into animCurvPlans and running routines
// hold it across frames, so the vector must not be resized while an animation plays.
AnimCurvPlan* SimpleAnim::GetAnimCurvPlan(AnimCurv_SituationEnum situation) {
  for (AnimCurvPlan& plan : animCurvPlans) {
    if (plan.animCurv_situationEnum == situation) return &plan;
  }
  return nullptr;
}

bool SimpleAnim::IsContainSituationEnum(AnimCurv_SituationEnum situation) const {
  for (const AnimCurvPlan& plan : animCurvPlans) {
    if (plan.animCurv_situationEnum == situation) return true;
  }
  return false;
}

bool SimpleAnim::IsOnlyOnAnim() const {
  return IsContainSituationEnum(AnimCurv_SituationEnum::On) && !IsContainSituationEnum(AnimCurv_SituationEnum::Off) &&
         !IsContainSituationEnum(AnimCurv_SituationEnum::After);
}

bool SimpleAnim::IsOnlyAfterAnim() const {
  return IsContainSituationEnum(AnimCurv_SituationEnum::After) && !IsContainSituationEnum(AnimCurv_SituationEnum::On) &&
         !IsContainSituationEnum(AnimCurv_SituationEnum::Off);
}

AnimCurvPlan* SimpleAnim::RequirePlan(AnimCurv_SituationEnum situation) {
  AnimCurvPlan* plan = GetAnimCurvPlan(situation);
  if (plan == nullptr) engine::Debug::LogError(gameObject().name() + "이 이상", this);
  return plan;
}

void SimpleAnim::SetTouchable(bool touchable) {
  // Elements with neither a button nor an event trigger keep the raycast setting they were given.
  if (!IsContainButton() && !IsContainEventTrigger()) return;
  if (engine::Image* image = img.get()) image->raycastTarget = touchable;
}

// Writes one property. Alpha goes to the first graphic found in the order text, image, raw image,
// sprite renderer; ReadAnimCurvTr must keep the same order, or a value read from one component
// would be written to another. X and Y use the anchored position for UI graphics on a
// RectTransform and the local position otherwise.
void SimpleAnim::MakeAnimCurvTr(AnimCurv_ControlThingEnum thing, float value) {
  engine::Transform& own = transform();
  auto* rect = dynamic_cast<engine::RectTransform*>(&own);
  bool uiPosition = IsUiGraphic() && rect != nullptr;
  switch (thing) {
    case AnimCurv_ControlThingEnum::LocalScale:
      // Scale is uniform in x and y with z fixed at 1, which is why reading it back takes x alone.
      own.SetLocalScale({value, value, 1.0f});
      return;
    case AnimCurv_ControlThingEnum::Alpha:
      if (engine::Text* text = textMesh.get()) {
        text->color.a = value;
      } else if (engine::Image* image = img.get()) {
        image->color.a = value;
      } else if (engine::RawImage* raw = rawImg.get()) {
        raw->color.a = value;
      } else if (engine::SpriteRenderer* sprite = spriteRenderer.get()) {
        sprite->color.a = value;
      }
      return;
    case AnimCurv_ControlThingEnum::PositionX:
    case AnimCurv_ControlThingEnum::PositionY: {
      bool isX = thing == AnimCurv_ControlThingEnum::PositionX;
      if (uiPosition) {
        engine::Vector2 anchored = rect->anchoredPosition();
        (isX ? anchored.x : anchored.y) = value;
        rect->SetAnchoredPosition(anchored);
      } else {
        engine::Vector3 local = own.localPosition();
        (isX ? local.x : local.y) = value;
        own.SetLocalPosition(local);
      }
      return;
    }
    case AnimCurv_ControlThingEnum::PositionZ:
      // UI graphics ignore depth; their read gives 0, and writing that baked 0 back changes
      // nothing.
      if (!IsUiGraphic()) {
        engine::Vector3 local = own.localPosition();
        local.z = value;
        own.SetLocalPosition(local);
      }
      return;
  }
}

float SimpleAnim::ReadAnimCurvTr(AnimCurv_ControlThingEnum thing) const {
  const engine::Transform& own = transform();
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&own);
  bool uiPosition = IsUiGraphic() && rect != nullptr;
  switch (thing) {
    case AnimCurv_ControlThingEnum::LocalScale:
      return own.localScale().x;
    case AnimCurv_ControlThingEnum::Alpha:
      if (const engine::Text* text = textMesh.get()) return text->color.a;
      if (const engine::Image* image = img.get()) return image->color.a;
      if (const engine::RawImage* raw = rawImg.get()) return raw->color.a;
      if (const engine::SpriteRenderer* sprite = spriteRenderer.get()) return sprite->color.a;
      return 1.0f;
    case AnimCurv_ControlThingEnum::PositionX:
      return uiPosition ? rect->anchoredPosition().x : own.localPosition().x;
    case AnimCurv_ControlThingEnum::PositionY:
      return uiPosition ? rect->anchoredPosition().y : own.localPosition().y;
    case AnimCurv_ControlThingEnum::PositionZ:
      return IsUiGraphic() ? 0.0f : own.localPosition().z;
  }
  return 0.0f;
}

// Applies the plan's curves at one normalised time, with no routine and no change to the stored
// progress.
void SimpleAnim::PreviewAnimStart(AnimCurv_SituationEnum situation, float time) {
  AnimCurvPlan* plan = RequirePlan(situation);
  if (plan == nullptr) return;
  for (const AnimCurvInfo& info : plan->animCurvInfos) {
    MakeAnimCurvTr(info.animCurv_controlThing, info.animCurv.Evaluate(time));
  }
}

void SimpleAnim::PreviewAnimStart(AnimCurv_SituationEnum situation, bool useEndValue) {
  PreviewAnimStart(situation, useEndValue ? 1.0f : 0.0f);
}

void SimpleAnim::SetMiddletatus() { PreviewAnimStart(AnimCurv_SituationEnum::On, 0.5f); }

// Shown pose: the end of On or After when that is the only kind of plan, otherwise the start of
// Off.
void SimpleAnim::SetEndStatus() {
  RefreshComponents();
  if (IsOnlyOnAnim()) {
    PreviewAnimStart(AnimCurv_SituationEnum::On, 1.0f);
  } else if (IsOnlyAfterAnim()) {
    PreviewAnimStart(AnimCurv_SituationEnum::After, 1.0f);
  } else {
    // The start of hiding is the shown pose.
    if (RequirePlan(AnimCurv_SituationEnum::Off) == nullptr) return;
    PreviewAnimStart(AnimCurv_SituationEnum::Off, 0.0f);
  }
  SetTouchable(true);
}

void SimpleAnim::SetStartStatus() {
  RefreshComponents();
  if (IsOnlyOnAnim()) {
    PreviewAnimStart(AnimCurv_SituationEnum::On, 0.0f);
  } else if (IsOnlyAfterAnim()) {
    PreviewAnimStart(AnimCurv_SituationEnum::After, 0.0f);
  } else {
    // Checked here so that a missing Off plan is logged once and returns before the touch setting
    // changes.
    if (RequirePlan(AnimCurv_SituationEnum::Off) == nullptr) return;
    PreviewAnimStart(AnimCurv_SituationEnum::Off, 1.0f);
  }
  SetTouchable(false);
}

void SimpleAnim::SetEndStatusAndBake() {
  SetEndStatus();
  Bake();
}

// Expects the shown pose. A plan with only an Alpha curve, on an element at x = 40, stores 40 as
// both start and end of PositionX, so applying its values also undoes a move made by another plan.
// The lists are cleared first, so baking again replaces the entries instead of adding to them.
void SimpleAnim::Bake() {
  for (AnimCurvPlan& plan : animCurvPlans) {
    // Every curve, not only the first per property: a zero speed would never complete.
    for (AnimCurvInfo& info : plan.animCurvInfos) {
      if (info.playSpeedPerone == 0.0f) info.playSpeedPerone = AnimCurvInfo::kDefaultPlaySpeed;
    }
    plan.standardValues_start.clear();
    plan.standardValues_end.clear();
    for (AnimCurv_ControlThingEnum thing : kAllThings) {
      if (const AnimCurvInfo* info = plan.FindInfo(thing)) {
        plan.standardValues_start.push_back({thing, info->animCurv.Evaluate(0.0f)});
        plan.standardValues_end.push_back({thing, info->animCurv.Evaluate(AnimCurvInfo::TotalAnimTime)});
      } else {
        float current = ReadAnimCurvTr(thing);
        plan.standardValues_start.push_back({thing, current});
        plan.standardValues_end.push_back({thing, current});
      }
    }
  }
}

void SimpleAnim::ApplyStandardValues(const std::vector<StandardValue>& values) {
  for (const StandardValue& value : values) MakeAnimCurvTr(value.controlThingEnums, value.standardValue);
}

void SimpleAnim::SetAnim(bool _isOn, bool useSmooth) {
  RefreshComponents();
  // Asking for the state it is already in does nothing, so a running animation is not restarted.
  // On-only elements are exempt and replay at each request.
  if (!IsOnlyOnAnim() && _isOn == isOn) return;
  StopCoroutine(nowAnimRoutine);
  nowAnimRoutine = {};
  // isOn is set inside AnimRoutine, so a request dropped here leaves it unchanged and the same
  // request can succeed later.
  if (!gameObject().activeInHierarchy()) return;
  nowAnimRoutine = StartCoroutine(AnimRoutine(_isOn, useSmooth));
}

engine::Routine SimpleAnim::AnimRoutine(bool on, bool useSmooth) {
  isOn = on;
  isAnimChanging = true;
  SetTouchable(false);
  // The routine belongs to this component and ends with it, so `this` stays valid throughout.
  if (AnimCurvPlan* plan = GetAnimCurvPlan(on ? AnimCurv_SituationEnum::On : AnimCurv_SituationEnum::Off)) {
    // Progress is stored in the plan and still holds the values of the last run.
    for (AnimCurvInfo& info : plan->animCurvInfos) info.deltimePerone = 0.0f;

    // The size check keeps the indexing below in range when the plan has not been baked.
    if (useSmooth && plan->standardValues_start.size() == kAnimCurvControlThingCount) {
      std::array<float, kAnimCurvControlThingCount> from{};
      // The pose is captured once; blending from live values would measure each step from an
      // already moved pose.
      for (int i = 0; i < kAnimCurvControlThingCount; ++i) from[i] = ReadAnimCurvTr(kAllThings[i]);
      float elapsed = 0.0f;
      while (true) {
        elapsed += engine::Time::smoothDeltaTime();
        float t = elapsed / kSmoothLeadInSeconds;
        for (int i = 0; i < kAnimCurvControlThingCount; ++i) {
          MakeAnimCurvTr(kAllThings[i], engine::Mathf::Lerp(from[i], plan->standardValues_start[i].standardValue, t));
        }
        if (t >= 1.0f) break;
        co_await engine::NextFrame{};
      }
    }

    // Sets the exact start values, with or without a lead-in, so the element holds that pose
    // during the delay.
    ApplyStandardValues(plan->standardValues_start);
    co_await engine::WaitForSeconds{static_cast<float>(on ? plan->onDelaySec : plan->offDelaySec)};
    // Curves run at their own speeds and the slowest ends the loop. With speeds 3 and 1, after 0.5
    // s progress is 1.5 and 0.5: the first holds its end value while the second goes on. A plan
    // without curves ends on the first check.
    while (true) {
      bool allCompleted = true;
      for (AnimCurvInfo& info : plan->animCurvInfos) {
        info.deltimePerone += engine::Time::smoothDeltaTime() * info.playSpeedPerone;
        MakeAnimCurvTr(info.animCurv_controlThing, info.animCurv.Evaluate(info.deltimePerone));
        if (!info.IsCompleted()) allCompleted = false;
      }
      if (allCompleted) break;
      co_await engine::NextFrame{};
    }
  }

  isAnimChanging = false;
  // Must precede the pulse reset below: isOn is still true here, so an On-only element stays
  // touchable after it has played.
  SetTouchable(isOn);
  // A pulse: the next show replays it.
  if (IsOnlyOnAnim()) isOn = false;
  // Awaited rather than started separately, so it belongs to nowAnimRoutine and the next SetAnim
  // stops it too.
  if (isOn && GetAnimCurvPlan(AnimCurv_SituationEnum::After) != nullptr) co_await AfterLoopRoutine();
}

// isOn and the pass count are checked between passes, not within one. A loopingCount of 2 plays
// two passes and 0 plays none, unless useInfiniteLoop is set, which ignores the count. With speed
// 3 and 0.1 s frames, progress runs 0.3, 0.6, 0.9, 1.2, so a pass takes four frames.
engine::Routine SimpleAnim::AfterLoopRoutine() {
  AnimCurvPlan* plan = GetAnimCurvPlan(AnimCurv_SituationEnum::After);
  if (plan == nullptr || plan->animCurvInfos.empty()) co_return;
  int passes = 0;
  while (isOn && (plan->useInfiniteLoop || passes < plan->loopingCount)) {
    for (AnimCurvInfo& info : plan->animCurvInfos) info.deltimePerone = 0.0f;
    // One write per frame; the wrap to 0 happens on the frame after a pass reached its end.
    bool allCompleted = false;
    while (!allCompleted) {
      allCompleted = true;
      for (AnimCurvInfo& info : plan->animCurvInfos) {
        info.deltimePerone += engine::Time::smoothDeltaTime() * info.playSpeedPerone;
        MakeAnimCurvTr(info.animCurv_controlThing, info.animCurv.Evaluate(info.deltimePerone));
        if (!info.IsCompleted()) allCompleted = false;
      }
      co_await engine::NextFrame{};
    }
    ++passes;
  }
}

}  // namespace marudo
