#pragma once
// Designer data of a SimpleAnim: per situation (showing, hiding, idle while shown) a set of
// curves, each driving one property of the element over normalised time 0…1.
#include <cstdint>
#include <vector>

#include "engine/core/animation_curve.h"

namespace marudo {

// The animatable properties, in the order the standard values are baked.
enum class AnimCurv_ControlThingEnum { LocalScale = 0, Alpha = 1, PositionX = 2, PositionY = 3, PositionZ = 4 };
inline constexpr int kAnimCurvControlThingCount = 5;

enum class AnimCurv_SituationEnum { On = 0, Off = 1, After = 2 };

struct AnimCurvInfo {
  // A curve is complete once its progress reaches this.
  static constexpr float TotalAnimTime = 1.0f;
  // A speed of 0 in the data becomes this when the element is created: 1/3 s per curve.
  static constexpr float kDefaultPlaySpeed = 3.0f;

  AnimCurv_ControlThingEnum animCurv_controlThing = AnimCurv_ControlThingEnum::LocalScale;
  engine::AnimationCurve animCurv;
  // Run-time progress 0…1 (overshoots 1 on the last frame; the curve holds its end value).
  float deltimePerone = 0.0f;
  // Progress per second.
  float playSpeedPerone = 0.0f;

  bool IsCompleted() const { return deltimePerone >= TotalAnimTime; }
};

struct StandardValue {
  AnimCurv_ControlThingEnum controlThingEnums = AnimCurv_ControlThingEnum::LocalScale;
  float standardValue = 0.0f;
};

struct AnimCurvPlan {
  AnimCurv_SituationEnum animCurv_situationEnum = AnimCurv_SituationEnum::On;
  std::vector<AnimCurvInfo> animCurvInfos;
  // One entry per property in enumeration order, rebuilt when the element is created: the
  // plan's curve value at time 0 (start) or 1 (end), else the property's shown-pose value.
  std::vector<StandardValue> standardValues_start;
  std::vector<StandardValue> standardValues_end;
  // Whole seconds waited before the curves run.
  std::int32_t onDelaySec = 0;
  std::int32_t offDelaySec = 0;
  // After plans only: loop forever, or loopingCount passes.
  bool useInfiniteLoop = false;
  std::int32_t loopingCount = 0;

  // The first curve for the property, or null.
  const AnimCurvInfo* FindInfo(AnimCurv_ControlThingEnum thing) const {
    for (const AnimCurvInfo& info : animCurvInfos) {
      if (info.animCurv_controlThing == thing) return &info;
    }
    return nullptr;
  }
};

}  // namespace marudo
