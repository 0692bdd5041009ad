/*
 * Finds a plan by scanning the catalogue in list order on every call, without caching.
 */
#include "game/common/particle_manager.h"

namespace marudo {

const ParticlePlan* ParticleManager::GetParticle(ParticleTypeName particleTypeName) const {
  for (const ParticlePlan& plan : particlePlans) {
    if (plan.particleTypeName == particleTypeName) return &plan;
  }
  return nullptr;
}

}  // namespace marudo
