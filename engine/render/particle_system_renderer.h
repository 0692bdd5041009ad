#pragma once
// Draws the particles of the ParticleSystem on the same object with its material: camera-facing
// quads, or a mesh per particle.
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// Numbers as the original engine stores them.
enum class ParticleSystemRenderMode { Billboard = 0, Stretch = 1, HorizontalBillboard = 2, VerticalBillboard = 3, Mesh = 4 };

class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
  std::shared_ptr<Mesh> mesh;  // for Mesh mode
  float lengthScale = 2.0f;    // Stretch: length per unit of size
  float velocityScale = 0.0f;  // Stretch: extra length per unit of speed

  // Around the live particles (each grown by its size); the base box when there are none.
  Bounds bounds() const override;
};

}  // namespace engine
