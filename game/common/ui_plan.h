#pragma once
// One step of a round as its tutorial panel shows it: the step and the screen objects that are
// visible during it. Most panels key their plans by `stepName`; a panel whose plans name the
// step differently declares its own record and a StepOf overload beside it.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace marudo {

template <class TStep>
struct UIPlan {
  TStep stepName{};
  std::vector<engine::Ref<engine::GameObject>> sceneObjects;
};

template <class TStep>
TStep StepOf(const UIPlan<TStep>& plan) {
  return plan.stepName;
}

}  // namespace marudo
