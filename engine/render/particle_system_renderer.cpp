/*
 * Gives the world-space box around the live particles, walking the list anew on each call and
 * taking local-space particles through this object's transform first.
 */
#include "engine/render/particle_system_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace engine {

Bounds ParticleSystemRenderer::bounds() const {
  const ParticleSystem* system = GetComponent<ParticleSystem>();
  if (system == nullptr || system->particles().empty()) return Renderer::bounds();
  const bool local = system->main.simulationSpace == ParticleSystemSimulationSpace::Local;
  Bounds box;
  bool any = false;
  for (const Particle& p : system->particles()) {
    const Vector3 centre = local ? transform().TransformPoint(p.position) : p.position;
    Bounds one(centre, Vector3(p.currentSize, p.currentSize, p.currentSize));
    // The first particle's box replaces the default-constructed one, which would otherwise take
    // part in the union.
    if (!any) {
      box = one;
      any = true;
    } else {
      box.Encapsulate(one);
    }
  }
  return box;
}

}  // namespace engine
