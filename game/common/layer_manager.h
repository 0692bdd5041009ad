#pragma once
// The physics layer masks the rounds and contestants use (designer-set, one bit each).
#include "engine/core/layer_mask.h"
#include "engine/core/mono_behaviour.h"
#include "game/common/scene_singleton.h"

namespace marudo {

class LayerManager : public engine::MonoBehaviour, public SceneSingleton<LayerManager> {
 public:
  engine::LayerMask bottomLayerMask;          // the ground participants walk on
  engine::LayerMask participantLayerMask;
  engine::LayerMask dalgonaPieceLayerMask;
  engine::LayerMask collidedWithBottomLayer;  // layers that collide with the ground
};

}  // namespace marudo
