#pragma once
// The scene's catalogue of particle effects.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "game/common/particle_plan.h"
#include "game/common/particle_type_name.h"
#include "game/common/scene_singleton.h"

namespace marudo {

class ParticleManager : public engine::MonoBehaviour, public SceneSingleton<ParticleManager> {
 public:
  std::vector<ParticlePlan> particlePlans;

  // First plan of the type, or null; valid until particlePlans changes.
  const ParticlePlan* GetParticle(ParticleTypeName particleTypeName) const;
};

}  // namespace marudo
