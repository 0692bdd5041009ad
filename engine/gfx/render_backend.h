#pragma once
// Draws a scene. The game never knows which backend runs: the null one (headless tests and
// bots) or the OpenGL one on a window. A backend reads the render model (renderers, cameras,
// lights, render settings, canvases) and must not change it.
#include <string_view>

namespace engine {

class Scene;

class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;
  // Called once per frame after LateUpdate and dispatch.
  virtual void Render(Scene& scene) = 0;
  virtual std::string_view name() const = 0;
};

}  // namespace engine
