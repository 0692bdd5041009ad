#pragma once
// What baking a candy template needs from the scene data: the three piece materials (the
// stage manager's) and the candy-piece layer (the layer manager's mask).
#include <memory>

#include "engine/core/layer_mask.h"
#include "engine/render/material.h"

namespace marudo {

struct DalgonaBakeSettings {
  std::shared_ptr<engine::Material> mat_dalgonaPiece_Inside;
  std::shared_ptr<engine::Material> mat_dalgonaPiece_Outside;
  std::shared_ptr<engine::Material> mat_dalgonaPiece_Line;
  engine::LayerMask dalgonaPieceLayerMask;
};

}  // namespace marudo
