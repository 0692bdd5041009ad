#pragma once
// A pop-up picture by name.
#include <memory>

#include "engine/render/sprite.h"

namespace marudo {

enum class PopUpImgTypeName { None = 0, GreatImg = 1, AwesomeImg = 2, CoolImg = 3 };

struct PopUpImgPlan {
  PopUpImgTypeName popUpImgTypeName = PopUpImgTypeName::None;
  std::shared_ptr<engine::Sprite> spr;
};

}  // namespace marudo
