#pragma once
// The headless backend: draws nothing and counts what a frame would draw, so tests and bots
// can see that the scene is lit and populated. It reads the engine's lists of enabled
// renderers, cameras, effects and canvases rather than searching the scene.
#include "engine/gfx/render_backend.h"
#include "engine/gfx/render_stats.h"

namespace engine {

class NullRenderBackend : public IRenderBackend {
 public:
  void Render(Scene& scene) override;
  std::string_view name() const override { return "null"; }

  const RenderStats& lastFrame() const { return stats_; }

 private:
  RenderStats stats_;
};

}  // namespace engine
