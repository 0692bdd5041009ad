#pragma once
// The seven particle effects of the catalogue, as the ParticleManager's plans, one per
// ParticleTypeName in enumeration order. Each template's root carries the ParticleSystem and
// its renderer. None loops: every effect is a one-off burst that its spawner gives a
// lifetime or a container (the blood pool lasts until its container is emptied).
#include <vector>

#include "engine/core/prefab.h"
#include "game/common/particle_plan.h"
#include "game/common/particle_type_name.h"

namespace content {

const std::vector<marudo::ParticlePlan>& EffectParticlePlans();

engine::Prefab EffectTemplate(marudo::ParticleTypeName type);

}  // namespace content
