#pragma once
// One live particle. Positions and velocities are in the system's simulation space (its
// object's local space, or world space); currentSize and currentColor already include the
// over-lifetime modules, so a backend draws them as they are.
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/vector3.h"

namespace engine {

struct Particle {
  Vector3 position;
  Vector3 velocity;         // units per second
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;  // seconds; the particle dies at 0
  float startSize = 1.0f;
  Color startColor = Color::white;
  float rotation = 0.0f;    // degrees about the view axis
  std::uint32_t randomSeed = 0;
  float currentSize = 1.0f;
  Color currentColor = Color::white;

  // 0 when born, 1 when it dies.
  float normalizedAge() const {
    return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
  }
};

}  // namespace engine
