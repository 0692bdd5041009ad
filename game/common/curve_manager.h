#pragma once
// The shared easing curves, each from [0, 1] to a value (designer-set).
#include <string_view>

#include "engine/core/animation_curve.h"
#include "engine/core/mono_behaviour.h"
#include "game/common/scene_singleton.h"

namespace marudo {

class CurveManager : public engine::MonoBehaviour, public SceneSingleton<CurveManager> {
 public:
  engine::AnimationCurve nCurveEaseOut;
  engine::AnimationCurve easeOutCurv;
  engine::AnimationCurve easeInCurv;
  engine::AnimationCurve easeInOutCurv;
  engine::AnimationCurve mountainCurv;
  engine::AnimationCurve mountainReverseCurv;

  // This manager has always reported a missing instance with this text.
  static std::string_view SingletonMissingMessage() { return "?????? ????????"; }
};

}  // namespace marudo
