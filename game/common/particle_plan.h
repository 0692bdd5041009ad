#pragma once
// One effect of the particle catalogue and the ways it is spawned. The template's root
// carries a ParticleSystem.
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "game/common/particle_type_name.h"

namespace marudo {

struct ParticlePlan {
  ParticleTypeName particleTypeName = ParticleTypeName::SoldierShot;
  engine::Prefab particleTemplate;

  // A playing copy under the parent (at the root without one) at the world position. An
  // effect under StageManager::notImprotantEnv goes with the next Initialize scene; one at
  // the root needs a lifetime from its caller.
  engine::GameObject* ParticleInstantiatePlay(engine::Transform* parent, engine::Vector3 worldPosition) const;
  // A playing copy at the root, destroyed after destroyTime seconds.
  void ParticleInstantiatePlay(engine::Vector3 worldPosition, float destroyTime) const;
  engine::GameObject* ParticleInstantiatePlay(engine::Transform* parent, engine::Vector3 worldPosition,
                                              engine::Quaternion worldRotation) const;
};

}  // namespace marudo
