// The two GL paths draw the same pictures: each scene is drawn once on desktop OpenGL 3.3
// core and once on OpenGL ES 3.0 (the phone's API), in the same process, and the read-backs
// are compared pixel by pixel. Drivers may round a little differently between the two, so
// every channel of every pixel may differ by a few levels and no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "content/looks/game_shaders.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/gfx/gl/gl_render_backend.h"
#include "engine/gfx/render_system.h"
#include "engine/gfx/window/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/e2e/test_window.h"
#include "tests/support/test_world.h"

namespace {

using namespace engine;

// Draws each scene twice through Draw, once per API, and compares the two pictures. Draw makes a
// fresh world and window, lets the scene's builder fill the world through a SceneKit, runs a few
// frames and returns a Picture that holds either the pixels or the reason there are none. The
// builder therefore runs once per API and must set up all it needs each time. Screen and
// RenderSettings are shared by the whole process, so Draw sets them before building and puts
// RenderSettings back after the read-back.
constexpr int kWidth = 240;
constexpr int kHeight = 360;
constexpr int kTolerance = 3;  // levels of 255, per channel
const Color kBackground(0.1f, 0.1f, 0.1f, 1.0f);

// What a scene builder may add; everything goes into the world the picture is drawn in.
class SceneKit {
 public:
  // Keeps only a reference, so the scene must outlive the kit.
  explicit SceneKit(Scene& scene) : scene_(scene) {}

  void Camera(const Vector3& position, const Vector3& target) {
    GameObject& object = scene_.CreateObject("Camera");
    // The engine:: prefix is needed: inside this class the plain name Camera means the method. The
    // same goes for Mesh and Canvas below.
    auto& camera = object.AddComponent<engine::Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBackground;
    camera.fieldOfView = 40.0f;
    object.transform().SetPosition(position);
    object.transform().LookAt(target);
  }
  void Sun(const Vector3& euler, LightShadows shadows) {
    GameObject& object = scene_.CreateObject("Sun");
    Light& light = object.AddComponent<Light>();
    light.type = LightType::Directional;
    light.shadows = shadows;
    object.transform().SetRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
  }
  // Makes a new material on every call and returns the one the renderer was given, so a builder
  // can still set shader properties on it before the first frame.
  std::shared_ptr<Material> Mesh(std::shared_ptr<engine::Mesh> mesh, const std::string& shader, const Color& color,
                                 const Vector3& position) {
    auto material = std::make_shared<Material>(shader);
    material->SetColor(color);
    GameObject& object = scene_.CreateObject("Mesh");
    object.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
    object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    object.transform().SetPosition(position);
    return material;
  }
  Transform& Canvas() {
    GameObject& object = scene_.CreateObject<RectTransform>("Canvas");
    object.AddComponent<engine::Canvas>();
    return object.transform();
  }
  // Pixels from the screen's lower-left corner.
  GameObject& Rect(Transform& parent, float x, float y, float width, float height) {
    GameObject& object = scene_.CreateObject<RectTransform>("Rect", &parent);
    // The cast to a reference throws std::bad_cast if the object has another kind of transform, so
    // the object must be created with RectTransform as above.
    auto& rect = dynamic_cast<RectTransform&>(object.transform());
    // With both anchors and the pivot at (0, 0), the size delta is the size itself and the
    // anchored position is the offset between the lower-left corners of parent and child. Under a
    // parent that does not start at the screen's corner, x and y count from that parent.
    rect.SetAnchorMin(Vector2(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2(0.0f, 0.0f));
    rect.SetPivot(Vector2(0.0f, 0.0f));
    rect.SetSizeDelta(Vector2(width, height));
    rect.SetAnchoredPosition(Vector2(x, y));
    return object;
  }

 private:
  Scene& scene_;
};

struct Picture {
  Rgba8Image image;
  std::string version;  // as the context reports it
  // Empty when the picture was drawn; otherwise image must not be compared.
  std::string skipReason;
};

// Returns early with skipReason set when no window opens or when the context is of the other API.
// The locals are destroyed in reverse order, so the world outlives the window and the render
// system.
Picture Draw(bool gles, const std::function<void(SceneKit&)>& build) {
  Picture picture;
  testsupport::TestWorld world({.frameSeconds = 0.02});
  SdlWindowSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  settings.title = "gl paths match test";
  settings.gles = gles;
  std::unique_ptr<SdlWindow> window = e2e::OpenTestWindow(settings, picture.skipReason);
  if (!window) return picture;
  picture.version = window->glVersion();
  // A driver may hand out a context of the other kind; without this check one API could be
  // compared with itself and pass.
  if (window->gl().es != gles) {
    picture.skipReason = "asked for " + std::string(gles ? "OpenGL ES" : "desktop OpenGL") + ", got " + picture.version;
    return picture;
  }
  window->PumpEvents();
  // Takes the size the window really got, not the one asked for, so the layout fits the pixels
  // read back.
  Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  // Comes before build, whose scenes ask for the game's shaders by name.
  content::RegisterGameLooks();
  RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
  auto rendering = std::make_unique<RenderSystem>(std::make_unique<GlRenderBackend>(window->gl()));
  world.loop().AddSystem(rendering.get());
  SceneKit kit(world.scene());
  build(kit);
  world.Frames(3);
  picture.image = window->ReadPixels();
  // The loop was given a bare pointer, so the system is taken out before it is destroyed.
  world.loop().RemoveSystem(rendering.get());
  // GL objects go while the context lives.
  rendering.reset();
  window.reset();
  // Undoes the ambient light and whatever the builder changed, such as the shadow distance, so
  // that the next Draw starts from the defaults.
  RenderSettings::Reset();
  return picture;
}

struct SceneCase {
  std::string name;
  std::function<void(SceneKit&)> build;
};

// GoogleTest finds this by argument-dependent lookup and prints the scene's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SceneCase& scene, std::ostream* out) { *out << scene.name; }

class GlPathsMatchTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(GlPathsMatchTest, DesktopGlAndGlEsDrawTheSamePictureWithinAFewLevels) {
  const Picture desktop = Draw(false, GetParam().build);
  if (!desktop.skipReason.empty()) GTEST_SKIP() << desktop.skipReason;
  const Picture es = Draw(true, GetParam().build);
  // Mesa has both wherever it has one; a driver without ES is a finding, not a skip.
  ASSERT_TRUE(es.skipReason.empty()) << es.skipReason;
  // Both sizes must agree before the loop, which walks the desktop picture's size and reads the ES
  // picture at the same positions.
  ASSERT_EQ(es.image.width, desktop.image.width);
  ASSERT_EQ(es.image.height, desktop.image.height);

  int drawn = 0;
  int beyond = 0;
  int worst = 0;
  int worstX = 0;
  int worstY = 0;
  const Color32 background(kBackground);
  for (int y = 0; y < desktop.image.height; ++y) {
    for (int x = 0; x < desktop.image.width; ++x) {
      const Color32 a = desktop.image.At(x, y);
      const Color32 b = es.image.At(x, y);
      // The largest difference of the three colour channels; alpha is not compared. For (100, 50,
      // 20) against (103, 50, 16) the differences are 3, 0 and 4, so the result is 4 and the pixel
      // counts as beyond the tolerance.
      const int difference = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (difference > kTolerance) ++beyond;
      // The strict comparison keeps the first of several equally bad pixels, in row order.
      if (difference > worst) {
        worst = difference;
        worstX = x;
        worstY = y;
      }
      // Here the channel differences are summed: 5 levels in each channel give 15 and count as
      // drawn, 4 in each give 12 and do not.
      if (std::abs(a.r - background.r) + std::abs(a.g - background.g) + std::abs(a.b - background.b) > 12) ++drawn;
    }
  }
  // A scene that drew nothing would match trivially.
  EXPECT_GT(drawn, kWidth * kHeight / 20) << "the scene covers part of the picture on " << desktop.version;
  std::ostringstream where;
  where << "worst difference " << worst << " at (" << worstX << ", " << worstY << "): " << desktop.image.At(worstX, worstY)
        << " on " << desktop.version << " against " << es.image.At(worstX, worstY) << " on " << es.version;
  EXPECT_EQ(beyond, 0) << beyond << " pixels differ by more than " << kTolerance << "; " << where.str();
}

// The scene's name becomes part of the test's name, so GoogleTest needs it to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenes, GlPathsMatchTest,
    ::testing::Values(
        SceneCase{"LitBoxesWithSoftShadowsOnTheGround",
                  [](SceneKit& kit) {
                    RenderSettings::shadowDistance = 50.0f;
                    kit.Camera(Vector3(0.0f, 5.0f, -7.0f), Vector3::zero);
                    kit.Sun(Vector3(60.0f, 30.0f, 0.0f), LightShadows::Soft);
                    kit.Mesh(MeshPrimitives::Plane(10.0f, 10.0f, 1), "Standard", Color::white, Vector3::zero);
                    kit.Mesh(MeshPrimitives::Box(), "Standard", Color(0.8f, 0.3f, 0.2f, 1.0f), Vector3(-1.0f, 1.0f, 0.0f));
                    kit.Mesh(MeshPrimitives::Sphere(0.8f, 32), "Standard", Color(0.2f, 0.5f, 0.9f, 1.0f),
                             Vector3(1.2f, 0.8f, 0.5f))
                        ->SetFloat("_Glossiness", 0.6f);
                  }},
        SceneCase{"TheGameShadersWithTheirFlagsOn",
                  [](SceneKit& kit) {
                    kit.Camera(Vector3(0.0f, 0.0f, -9.0f), Vector3::zero);
                    kit.Sun(Vector3(30.0f, 20.0f, 0.0f), LightShadows::None);
                    const auto sphere = [] { return MeshPrimitives::Sphere(0.9f, 32); };
                    const Color grey(0.6f, 0.6f, 0.6f, 1.0f);
                    // The two Body spheres have separate materials, so each shows only its own
                    // flag.
                    kit.Mesh(sphere(), "Body", grey, Vector3(-1.0f, 2.0f, 0.0f))->SetFloat("_IsDead", 1.0f);
                    kit.Mesh(sphere(), "Body", grey, Vector3(1.0f, 2.0f, 0.0f))->SetFloat("_PowerUpEffect", 1.0f);
                    kit.Mesh(sphere(), "Glass", grey, Vector3(-1.0f, 0.0f, 0.0f))->SetFloat("_SeeTheGlass", 1.0f);
                    kit.Mesh(sphere(), "Needle", grey, Vector3(1.0f, 0.0f, 0.0f))->SetFloat("_HotNeedlePerone", 1.0f);
                    kit.Mesh(sphere(), "Cone", grey, Vector3(0.0f, -2.0f, 0.0f))->SetFloat("_Alpha", 0.5f);
                  }},
        SceneCase{"CanvasImagesTextAndAMask",
                  [](SceneKit& kit) {
                    kit.Camera(Vector3(0.0f, 0.0f, -5.0f), Vector3::zero);
                    Transform& canvas = kit.Canvas();
                    kit.Rect(canvas, 10.0f, 10.0f, 220.0f, 120.0f).AddComponent<Image>().color = Color(0.2f, 0.7f, 0.3f, 1.0f);
                    // Half transparent and partly over the green image: from y 60 to 130 it blends
                    // with green, from 130 to 180 with the background, which puts blending into
                    // the comparison.
                    kit.Rect(canvas, 40.0f, 60.0f, 160.0f, 120.0f).AddComponent<Image>().color = Color(1.0f, 0.5f, 0.0f, 0.5f);
                    // Spans y 270 to 350 of the 360 rows, clear of the images below.
                    Text& text = kit.Rect(canvas, 10.0f, kHeight - 90.0f, 220.0f, 80.0f).AddComponent<Text>();
                    text.text = "Marudo";
                    text.fontSize = 44;
                    text.color = Color::yellow;
                    GameObject& mask = kit.Rect(canvas, 60.0f, 150.0f, 120.0f, 100.0f);
                    mask.AddComponent<Image>().color = Color::blue;
                    mask.AddComponent<Mask>().showMaskGraphic = false;
                    // Placed from the mask's corner at (60, 150), so it spans x 20 to 260 and y
                    // 110 to 310 and sticks out of the mask's 120 x 100 on all four sides. Both
                    // paths have to cut it to the same edges.
                    kit.Rect(mask.transform(), -40.0f, -40.0f, 240.0f, 200.0f).AddComponent<Image>().color = Color::red;
                  }}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

}  // namespace
