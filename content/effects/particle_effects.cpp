/*
 * Describes the one-off particle effects in code and hands them out as prefabs. Recipes ties each
 * particle type to a name and a builder function; EffectTemplate looks up a single type there,
 * while EffectParticlePlans turns the whole table into plans. A builder first calls Burst, which
 * puts the particle system and its renderer on the root, and then sets what is special to the
 * effect. A new row in the table therefore reaches both functions.
 */
#include "content/effects/particle_effects.h"

#include <functional>
#include <memory>
#include <string>

#include "content/content_meshes.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"

namespace content {

namespace {

using engine::Color;
using engine::Gradient;
using engine::MinMaxCurve;
using engine::ParticleSystem;
using engine::ParticleSystemShapeType;
using marudo::ParticleTypeName;

std::shared_ptr<engine::Material> ParticleMaterial(std::string name, Color tint) {
  return MakeMaterial("Particles/Standard Unlit", std::move(name), tint);
}

// Colour stays constant and opacity holds at 1 for the first 60% of a particle's life, then falls
// to 0. At 80% it is 0.5.
Gradient FadeOut(Color color) { return Gradient({{color, 0.0f}, {color, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.6f}, {0.0f, 1.0f}}); }

// Falls from 1 at birth to 0 at death, so particles vanish by size and need no fade.
engine::AnimationCurve Shrink() { return engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f); }

// A one-off burst: the system stops emitting after its cycle and its particles finish.
ParticleSystem& Burst(engine::GameObject& root, std::shared_ptr<engine::Material> material, float count, float cycle) {
  auto& system = root.AddComponent<ParticleSystem>();
  system.main.loop = false;
  system.main.duration = cycle;
  // With a rate of 0 the bursts are the only source, so the count passed in is what appears at
  // time 0.
  system.emission.rateOverTime = 0.0f;
  system.emission.bursts = {ParticleSystem::Burst{0.0f, MinMaxCurve(count), 1, 0.01f, 1.0f}};
  auto& renderer = root.AddComponent<engine::ParticleSystemRenderer>();
  renderer.SetSharedMaterial(std::move(material));
  return system;
}

void SoldierShot(engine::GameObject& root) {
  // Short lives keep the flash close to its origin: the farthest a particle can fly is 12 * 0.14 =
  // 1.68 units.
  auto& s = Burst(root, ParticleMaterial("SoldierShot", Color(1.0f, 0.85f, 0.4f)), 18, 0.1f);
  s.main.startLifetime = MinMaxCurve(0.06f, 0.14f);
  s.main.startSpeed = MinMaxCurve(6.0f, 12.0f);
  s.main.startSize = MinMaxCurve(0.08f, 0.2f);
  s.main.startColor = engine::MinMaxGradient(Color(1.0f, 0.95f, 0.6f), Color(1.0f, 0.55f, 0.1f));
  s.shape.shapeType = ParticleSystemShapeType::Cone;
  s.shape.angle = 12.0f;
  s.shape.radius = 0.03f;
  s.sizeOverLifetime.enabled = true;
  s.sizeOverLifetime.size = MinMaxCurve(1.0f, Shrink());
}

// Sprays along the effect's forward axis (the wound's direction), then falls.
void Bleeding(engine::GameObject& root) {
  auto& s = Burst(root, ParticleMaterial("Blood", Color(0.75f, 0.02f, 0.03f)), 45, 0.4f);
  // A second spurt of 20 follows the first 45. Its time of 0.15 s has to stay inside the 0.4 s
  // cycle, because a system that doesn't loop emits nothing after its duration.
  s.emission.bursts.push_back(ParticleSystem::Burst{0.15f, MinMaxCurve(20.0f), 1, 0.01f, 1.0f});
  s.main.startLifetime = MinMaxCurve(0.5f, 1.1f);
  s.main.startSpeed = MinMaxCurve(1.5f, 4.5f);
  s.main.startSize = MinMaxCurve(0.04f, 0.12f);
  s.main.startColor = engine::MinMaxGradient(Color(0.8f, 0.02f, 0.02f), Color(0.45f, 0.0f, 0.02f));
  s.main.gravityModifier = 1.2f;
  // In world space, drops already in the air keep their own path when the effect's object moves or
  // turns.
  s.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  s.shape.shapeType = ParticleSystemShapeType::Cone;
  s.shape.angle = 28.0f;
  s.shape.radius = 0.05f;
  s.colorOverLifetime.enabled = true;
  // This colour multiplies the start colour, so white leaves the reds as they are and only the
  // opacity changes.
  s.colorOverLifetime.color = FadeOut(Color::white);
}

// Shared by both confetti types, which differ in count, speed and size. The size is the upper
// limit: 0.22 gives pieces from 0.132 to 0.22.
void ConfettiBurst(engine::GameObject& root, std::string name, float count, float minSpeed, float maxSpeed, float size) {
  auto& s = Burst(root, ParticleMaterial(std::move(name), Color::white), count, 0.2f);
  s.main.startLifetime = MinMaxCurve(2.5f, 4.0f);
  s.main.startSpeed = MinMaxCurve(minSpeed, maxSpeed);
  s.main.startSize = MinMaxCurve(size * 0.6f, size);
  s.main.startRotation = MinMaxCurve(0.0f, 360.0f);
  s.main.gravityModifier = 0.35f;
  s.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  Gradient party({{Color(1.0f, 0.25f, 0.45f), 0.0f},
                  {Color(1.0f, 0.85f, 0.2f), 0.25f},
                  {Color(0.25f, 0.85f, 0.4f), 0.5f},
                  {Color(0.25f, 0.55f, 1.0f), 0.75f},
                  {Color(0.75f, 0.35f, 1.0f), 1.0f}},
                 {});
  // RandomColor picks a random point of the gradient for each piece. Reading the gradient over
  // time instead would give one colour to the whole burst, as all its pieces are born at the same
  // moment.
  s.main.startColor.mode = engine::ParticleSystemGradientMode::RandomColor;
  s.main.startColor.gradientMax = party;
  s.shape.shapeType = ParticleSystemShapeType::Cone;
  s.shape.angle = 35.0f;
  s.shape.radius = 0.3f;
  // Points the cone up whatever way the spawner turned the object.
  s.shape.rotation = {-90.0f, 0.0f, 0.0f};
  s.colorOverLifetime.enabled = true;
  s.colorOverLifetime.color = FadeOut(Color::white);
}

void DalgonaSpark(engine::GameObject& root) {
  // Sparks leave a small sphere in all directions, and half gravity bends their paths down before
  // they shrink away.
  auto& s = Burst(root, ParticleMaterial("DalgonaSpark", Color(1.0f, 0.8f, 0.35f)), 22, 0.1f);
  s.main.startLifetime = MinMaxCurve(0.25f, 0.55f);
  s.main.startSpeed = MinMaxCurve(0.8f, 2.5f);
  s.main.startSize = MinMaxCurve(0.02f, 0.06f);
  s.main.startColor = engine::MinMaxGradient(Color(1.0f, 0.9f, 0.55f), Color(0.85f, 0.55f, 0.15f));
  s.main.gravityModifier = 0.5f;
  s.shape.shapeType = ParticleSystemShapeType::Sphere;
  s.shape.radius = 0.05f;
  s.sizeOverLifetime.enabled = true;
  s.sizeOverLifetime.size = MinMaxCurve(1.0f, Shrink());
}

// A pool that spreads on the floor and stays: flat particles that grow and never die on
// their own (the container is emptied before the next stage).
void BleedingSpread(engine::GameObject& root) {
  auto& s = Burst(root, ParticleMaterial("BloodPool", Color(0.5f, 0.0f, 0.02f)), 7, 0.1f);
  // An hour of life and no speed keep the seven blots where they appear. At 0.35 to 0.8 in size
  // within a circle of radius 0.25, they overlap into one pool.
  s.main.startLifetime = 3600.0f;
  s.main.startSpeed = 0.0f;
  s.main.startSize = MinMaxCurve(0.35f, 0.8f);
  s.main.startRotation = MinMaxCurve(0.0f, 360.0f);
  s.main.startColor = engine::MinMaxGradient(Color(0.55f, 0.0f, 0.02f), Color(0.4f, 0.0f, 0.03f));
  s.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  s.shape.shapeType = ParticleSystemShapeType::Circle;
  s.shape.radius = 0.25f;
  s.sizeOverLifetime.enabled = true;
  // Reaches full size within the first 2 s of its hour.
  s.sizeOverLifetime.size = MinMaxCurve(1.0f, engine::AnimationCurve({{0.0f, 0.15f, 0.0f, 0.0f}, {2.0f / 3600.0f, 1.0f, 0.0f, 0.0f}}));
  // Lays the particles flat; the default billboard would turn them up towards the camera. The
  // renderer is there to be found because Burst has just added it.
  root.GetComponent<engine::ParticleSystemRenderer>()->renderMode = engine::ParticleSystemRenderMode::HorizontalBillboard;
}

void BbyongHammerHitEffect(engine::GameObject& root) {
  // No gravity is set, so the particles fly straight out, at most 6.5 * 0.5 = 3.25 units, and
  // shrink on the way.
  auto& s = Burst(root, ParticleMaterial("HammerHit", Color(1.0f, 0.95f, 0.5f)), 28, 0.1f);
  s.main.startLifetime = MinMaxCurve(0.25f, 0.5f);
  s.main.startSpeed = MinMaxCurve(3.0f, 6.5f);
  s.main.startSize = MinMaxCurve(0.1f, 0.25f);
  s.main.startRotation = MinMaxCurve(0.0f, 360.0f);
  s.main.startColor = engine::MinMaxGradient(Color(1.0f, 1.0f, 0.85f), Color(1.0f, 0.75f, 0.1f));
  s.shape.shapeType = ParticleSystemShapeType::Sphere;
  s.shape.radius = 0.1f;
  s.sizeOverLifetime.enabled = true;
  s.sizeOverLifetime.size = MinMaxCurve(1.0f, Shrink());
}

struct EffectRecipe {
  ParticleTypeName type;
  const char* name;
  std::function<void(engine::GameObject&)> build;
};

// The lambdas bind the confetti numbers so that these rows fit the one-argument build signature
// like the plain functions.
const std::vector<EffectRecipe>& Recipes() {
  static const std::vector<EffectRecipe> recipes = {
      {ParticleTypeName::SoldierShot, "SoldierShot", SoldierShot},
      {ParticleTypeName::Bleeding, "Bleeding", Bleeding},
      {ParticleTypeName::Confetti, "Confetti", [](engine::GameObject& r) { ConfettiBurst(r, "Confetti", 160, 9.0f, 15.0f, 0.22f); }},
      {ParticleTypeName::DalgonaSpark, "DalgonaSpark", DalgonaSpark},
      {ParticleTypeName::ConfettiSmall, "ConfettiSmall", [](engine::GameObject& r) { ConfettiBurst(r, "ConfettiSmall", 60, 4.0f, 7.5f, 0.14f); }},
      {ParticleTypeName::BleedingSpread, "BleedingSpread", BleedingSpread},
      {ParticleTypeName::BbyongHammerHitEffect, "BbyongHammerHitEffect", BbyongHammerHitEffect},
  };
  return recipes;
}

}  // namespace

// Makes a new prefab on each call, separate from those in EffectParticlePlans. A type without a
// recipe gives a default-constructed prefab, so callers have to allow for an empty one.
engine::Prefab EffectTemplate(ParticleTypeName type) {
  for (const EffectRecipe& recipe : Recipes()) {
    if (recipe.type == type) return engine::Prefab(recipe.name, recipe.build);
  }
  return {};
}

// Built once on first use, in table order, and shared by reference from then on.
const std::vector<marudo::ParticlePlan>& EffectParticlePlans() {
  static const std::vector<marudo::ParticlePlan> plans = [] {
    std::vector<marudo::ParticlePlan> out;
    for (const EffectRecipe& recipe : Recipes()) out.push_back({recipe.type, engine::Prefab(recipe.name, recipe.build)});
    return out;
  }();
  return plans;
}

}  // namespace content
