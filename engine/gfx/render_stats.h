#pragma once
// What one frame would draw, as counted by a backend. Counts cover enabled components on
// active objects of the rendered scene.
#include <cstdint>

namespace engine {

struct RenderStats {
  std::int64_t frames = 0;  // frames rendered so far (the others are the last frame's)
  int cameras = 0;
  int renderers = 0;  // all kinds below together
  int meshRenderers = 0;
  int skinnedMeshRenderers = 0;
  int spriteRenderers = 0;
  int particleRenderers = 0;
  int triangles = 0;  // of the meshes of mesh and skinned renderers
  int particleSystems = 0;
  int particles = 0;
  int textMeshes = 0;
  int lights = 0;
  int canvases = 0;
  bool skybox = false;  // a camera clears to a sky box material
};

}  // namespace engine
