#pragma once
// Scene-wide look: the sky, ambient light, fog and how far shadows reach. Game code writes
// these directly (the sky box per stage, the shadow distance eased every frame); backends
// read them each frame. Main thread only.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/render/light.h"
#include "engine/render/material.h"

namespace engine {

// Numbers as the original engine stores them.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
 public:
  // Drawn behind everything by cameras that clear to the sky box; null clears to the camera's
  // background colour.
  static inline std::shared_ptr<Material> skybox;
  static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
  static inline float ambientIntensity = 1.0f;
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;
  // World units from the camera within which shadows are drawn.
  static inline float shadowDistance = 50.0f;
  // The light the sky follows; none means the brightest directional light.
  static inline Ref<Light> sun;

  // Back to the defaults above (tests and scene reloads).
  static void Reset() {
    skybox.reset();
    ambientLight = Color(0.212f, 0.227f, 0.259f, 1.0f);
    ambientIntensity = 1.0f;
    fog = false;
    fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    shadowDistance = 50.0f;
    sun.reset();
  }
};

}  // namespace engine
