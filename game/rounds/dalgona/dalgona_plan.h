#pragma once
// One shape the player can choose: its candy template and the picture on its button.
#include <memory>

#include "engine/core/prefab.h"
#include "engine/render/sprite.h"
#include "game/rounds/dalgona/dalgona_shape_name.h"

namespace marudo {

struct DalgonaPlan {
  DalgonaShapeName dalgonaShapeName = DalgonaShapeName::Leaf;
  engine::Prefab dalgonaTemplate;  // its root carries a baked Dalgona
  std::shared_ptr<engine::Sprite> shapeSprite;
};

}  // namespace marudo
