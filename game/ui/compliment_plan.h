#pragma once
// A compliment picture ("Perfect!") by name.
#include <memory>

#include "engine/render/sprite.h"

namespace marudo {

enum class ComplimentName { Perfect = 0, Excellent = 1, Awesome = 2 };

struct ComplimentPlan {
  ComplimentName complimentName = ComplimentName::Perfect;
  std::shared_ptr<engine::Sprite> sprite;
};

}  // namespace marudo
