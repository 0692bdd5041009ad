#pragma once
// The frame loop's link to the backend: at the render point of every frame it hands the active
// scene to the backend. Without a backend given, the null backend runs.
#include <memory>

#include "engine/core/engine_system.h"
#include "engine/gfx/render_backend.h"

namespace engine {

class RenderSystem : public IEngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<IRenderBackend> backend = nullptr);

  void OnRender() override;

  IRenderBackend& backend() { return *backend_; }
  // Null goes back to the null backend.
  void SetBackend(std::unique_ptr<IRenderBackend> backend);

 private:
  std::unique_ptr<IRenderBackend> backend_;
};

}  // namespace engine
