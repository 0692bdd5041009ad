#pragma once
// Pops a randomly chosen compliment picture, slightly tilted, that removes itself after 3 s.
#include <string_view>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "game/common/scene_singleton.h"
#include "game/ui/compliment_plan.h"

namespace marudo {

class ComplimentManager : public engine::MonoBehaviour, public SceneSingleton<ComplimentManager> {
 public:
  static constexpr float kComplimentLifetimeSeconds = 3.0f;
  static constexpr std::string_view kMissingPlanMessage = "그런 complimentPlan 없어요";

  std::vector<ComplimentPlan> complimentPlans;
  // Root carries the Image that shows the compliment.
  engine::Prefab complimentTemplate;
  engine::Ref<engine::Transform> complimentParent;
  // Tilt range about the screen axis in degrees: x = min, y = max.
  engine::Vector2 randomDegree;

  // The new compliment object, or null when the drawn name has no plan (warning logged).
  engine::GameObject* PlayComplimentRandom();
  // First plan of that name, or null with the warning logged.
  ComplimentPlan* GetComplimentPlan(ComplimentName name);
};

}  // namespace marudo
