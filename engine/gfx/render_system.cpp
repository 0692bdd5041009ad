/*
 * Passes the active scene to the backend at each render call and does nothing when no scene is
 * active.
 */
#include "engine/gfx/render_system.h"

#include "engine/core/scene.h"
#include "engine/gfx/null_render_backend.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<IRenderBackend> backend) { SetBackend(std::move(backend)); }

void RenderSystem::SetBackend(std::unique_ptr<IRenderBackend> backend) {
  // Never leaves backend_ null, which OnRender relies on.
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::OnRender() {
  if (Scene* scene = Scene::Active()) backend_->Render(*scene);
}

}  // namespace engine
