/*
 * Runs a small scene through the render system and reads the null backend's counts, which show
 * what would be drawn without needing a graphics device. Inactive objects and disabled components
 * must stay out of the counts, and changes must show in the next frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/gfx/null_render_backend.h"
#include "engine/gfx/render_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

TEST(RenderSystemTest, TheNullBackendCountsWhatIsEnabledAndActiveEveryFrame) {
  testsupport::TestWorld world;
  RenderSystem rendering;
  world.loop().AddSystem(&rendering);
  // Casting to a reference throws if the system chose another backend, so the test cannot go on
  // with the wrong one.
  auto& backend = dynamic_cast<NullRenderBackend&>(rendering.backend());

  world.scene().CreateObject("Camera").AddComponent<Camera>();
  world.scene().CreateObject("Sun").AddComponent<Light>().type = LightType::Directional;
  auto box = MeshPrimitives::Box();
  auto addBox = [&](const char* name) -> GameObject& {
    GameObject& object = world.scene().CreateObject(name);
    object.AddComponent<MeshFilter>().SetSharedMesh(box);
    object.AddComponent<MeshRenderer>();
    return object;
  };
  addBox("Shown");
  GameObject& hidden = addBox("Hidden");
  hidden.SetActive(false);
  // Hidden is off through its object and this one through its component, so the two ways of
  // leaving a box out are both covered.
  addBox("Off").GetComponent<MeshRenderer>()->SetEnabled(false);
  world.scene().CreateObject("Score").AddComponent<TextMesh>().text = "3";
  world.scene().CreateObject("Sparks").AddComponent<ParticleSystem>();
  world.scene().CreateObject<RectTransform>("Hud").AddComponent<Canvas>();
  world.Frames(10);

  const RenderStats& stats = backend.lastFrame();
  // The frame count adds up over the run, while the counts below describe one frame and do not
  // grow with it.
  EXPECT_EQ(stats.frames, 10);
  EXPECT_EQ(stats.cameras, 1);
  EXPECT_EQ(stats.lights, 1);
  EXPECT_EQ(stats.renderers, 1);
  EXPECT_EQ(stats.meshRenderers, 1);
  // One visible box: 6 faces of 2 triangles each.
  EXPECT_EQ(stats.triangles, 12);
  EXPECT_EQ(stats.textMeshes, 1);
  EXPECT_EQ(stats.particleSystems, 1);
  EXPECT_GT(stats.particles, 0);
  EXPECT_EQ(stats.canvases, 1);
  EXPECT_FALSE(stats.skybox);

  RenderSettings::skybox = std::make_shared<Material>("Skybox/6 Sided");
  // Brings the mesh count to 2, not 3, since the box named Off still has its renderer disabled.
  hidden.SetActive(true);
  world.Frame();
  EXPECT_EQ(backend.lastFrame().meshRenderers, 2);
  EXPECT_TRUE(backend.lastFrame().skybox);
  // rendering is declared after world and so destroyed first; the loop must give up its pointer
  // before that.
  world.loop().RemoveSystem(&rendering);
}

}  // namespace
