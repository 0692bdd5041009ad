/*
 * Spawns copies of a plan's effect template and starts them playing. The three overloads share
 * Spawn, which places the copy and plays its ParticleSystem, and differ in what follows: nothing
 * more, a timed destroy or a rotation. Without an active scene or a template they spawn nothing.
 */
#include "game/common/particle_plan.h"

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"

namespace marudo {
namespace {

engine::GameObject* Spawn(const engine::Prefab& particleTemplate, engine::Transform* parent,
                          engine::Vector3 worldPosition) {
  engine::Scene* scene = engine::Scene::Active();
  // Having no active scene gives null silently, while a missing template is logged as an error.
  if (scene == nullptr) return nullptr;
  if (!particleTemplate) {
    engine::Debug::LogError("ParticlePlan: the plan has no particleTemplate; give every ParticlePlan an effect template");
    return nullptr;
  }
  engine::GameObject& effect = particleTemplate.Instantiate(*scene, parent);
  // Set in world space after parenting, so the parent's own position does not offset the effect.
  effect.transform().SetPosition(worldPosition);
  if (auto* particles = effect.GetComponent<engine::ParticleSystem>()) particles->Play();
  return &effect;
}

}  // namespace

engine::GameObject* ParticlePlan::ParticleInstantiatePlay(engine::Transform* parent, engine::Vector3 worldPosition) const {
  return Spawn(particleTemplate, parent, worldPosition);
}

void ParticlePlan::ParticleInstantiatePlay(engine::Vector3 worldPosition, float destroyTime) const {
  if (engine::GameObject* effect = Spawn(particleTemplate, nullptr, worldPosition)) {
    engine::Destroy(effect, destroyTime);
  }
}

engine::GameObject* ParticlePlan::ParticleInstantiatePlay(engine::Transform* parent, engine::Vector3 worldPosition,
                                                          engine::Quaternion worldRotation) const {
  engine::GameObject* effect = Spawn(particleTemplate, parent, worldPosition);
  if (effect != nullptr) effect->transform().SetRotation(worldRotation);
  return effect;
}

}  // namespace marudo
