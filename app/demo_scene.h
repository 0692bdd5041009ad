#pragma once
// What the program shows while no game content is built in: a lit box turning on a ground
// plane under a sky, a camera and a sun with shadows, and a canvas with a banner image and
// a title, so that the window and screenshots have something to show and to check.
namespace engine {
class Scene;
}

namespace app {

// Builds into the scene and sets the scene-wide look (sky, ambient light, shadow distance).
void BuildDemoScene(engine::Scene& scene);

}  // namespace app
