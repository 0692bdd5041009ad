/*
 * Tallies what a frame of one scene holds by walking the engine-wide lists of cameras, renderers,
 * particle systems, text meshes and lights. Those lists can span scenes, so each entry's scene
 * address is compared with the scene passed in; canvases are asked for by scene instead. The
 * counts gather in a local RenderStats that replaces the stored one in the last step.
 */
#include "engine/gfx/null_render_backend.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text/text_mesh.h"
#include "engine/ui/canvas.h"

namespace engine {

void NullRenderBackend::Render(Scene& scene) {
  RenderStats stats;
  // The frame number is the one value carried over; the other counts restart from zero.
  stats.frames = stats_.frames + 1;
  for (Camera* camera : Camera::allCameras()) {
    if (&camera->scene() != &scene) continue;
    ++stats.cameras;
    if (camera->clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox) stats.skybox = true;
  }
  for (Renderer* renderer : Renderer::ActiveRenderers()) {
    if (&renderer->scene() != &scene) continue;
    ++stats.renderers;
    // The first matching cast wins, and a renderer of none of these four kinds still counts in
    // renderers.
    if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer)) {
      ++stats.meshRenderers;
      if (const MeshFilter* filter = meshRenderer->meshFilter(); filter && filter->sharedMesh()) {
        // A shared mesh counts once per renderer: 12 triangles under 3 renderers add 36.
        stats.triangles += filter->sharedMesh()->triangleCount();
      }
    } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
      ++stats.skinnedMeshRenderers;
      if (skinned->sharedMesh()) stats.triangles += skinned->sharedMesh()->triangleCount();
    } else if (dynamic_cast<SpriteRenderer*>(renderer) != nullptr) {
      ++stats.spriteRenderers;
    } else if (dynamic_cast<ParticleSystemRenderer*>(renderer) != nullptr) {
      ++stats.particleRenderers;
    }
  }
  for (ParticleSystem* system : ParticleSystem::ActiveSystems()) {
    if (&system->scene() != &scene) continue;
    ++stats.particleSystems;
    stats.particles += system->particleCount();
  }
  for (TextMesh* text : TextMesh::ActiveTextMeshes()) {
    if (&text->scene() == &scene) ++stats.textMeshes;
  }
  for (Light* light : Light::ActiveLights()) {
    if (&light->scene() == &scene) ++stats.lights;
  }
  stats.canvases = static_cast<int>(Canvas::EnabledCanvases(scene).size());
  stats_ = stats;
}

}  // namespace engine
