// The OpenGL backend drawing real scenes into a real window, read back pixel by pixel: a lit
// box, UI images, text and masks, shadows within the shadow distance, a camera's render
// texture shown by a raw image, the shaders' material flags, and the magenta fallback of a
// shader or a texture that cannot be used. Runs with SDL's offscreen driver when there is no
// display (CI) and as an X window under Xvfb; on desktop OpenGL 3.3 core by default and on
// OpenGL ES 3.0 with MARUDO_GL_PATH=es (CTest runs both).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/looks/game_shaders.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/gfx/gl/gl_render_backend.h"
#include "engine/gfx/gl/gl_shader_registry.h"
#include "engine/gfx/gl/gl_shader_source.h"
#include "engine/gfx/gl/gl_shader_sources.h"
#include "engine/gfx/render_system.h"
#include "engine/gfx/window/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/e2e/test_window.h"
#include "tests/support/test_world.h"

namespace {

using namespace engine;

constexpr int kWidth = 200;
constexpr int kHeight = 320;
// About 26 of 255 in each channel, unlike the colours the tests draw, so a pixel near it means
// that nothing was drawn there.
const Color kBackground(0.1f, 0.1f, 0.1f, 1.0f);

// Integer brightness with weights that add up to 1000, so white gives 255 and a grey keeps its own
// value, while pure green gives 149.
int Luma(Color32 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

// Compares channel by channel and leaves alpha out. The default tolerance takes up rounding
// between a float colour and the byte read back.
bool Near(Color32 a, Color32 b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Gives each test a fresh world whose loop drives a RenderSystem on the real GL backend. A test
// adds cameras, lights, meshes and UI through the helpers, calls Draw to run frames, and checks
// pixels of the returned image, by world point through At or by screen position.
class GlBackendLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlWindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.title = "gl backend look test";
    std::string skipReason;
    window_ = e2e::OpenTestWindow(settings, skipReason);
    // Skipping returns from SetUp here, and so does a failed assertion on the next line, leaving
    // rendering_ null. TearDown has to cope with that.
    if (!window_) GTEST_SKIP() << skipReason;
    ASSERT_EQ(window_->gl().es, e2e::GlesRequested()) << "the context is " << window_->glVersion();
    window_->PumpEvents();
    // Screen must have the window's size before the first frame, as the tests place UI in window
    // pixels and compare them with the read-back.
    Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    // The material-flag pictures are of the game's shaders.
    content::RegisterGameLooks();
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
    auto backend = std::make_unique<GlRenderBackend>(window_->gl());
    // The raw pointer is taken before ownership moves to the RenderSystem. It stays valid until
    // TearDown resets rendering_.
    backend_ = backend.get();
    rendering_ = std::make_unique<RenderSystem>(std::move(backend));
    world_.loop().AddSystem(rendering_.get());
  }

  void TearDown() override {
    // The world outlives this call, so its loop must let go of the system before the system is
    // destroyed.
    if (rendering_) world_.loop().RemoveSystem(rendering_.get());
    // GL objects go while the context lives.
    rendering_.reset();
    window_.reset();
  }

  // Returns the picture of the last frame run. The buffers are not swapped, so the pixels are read
  // from where the frame was drawn.
  Rgba8Image Draw(int frames = 1) {
    world_.Frames(frames);
    return window_->ReadPixels();
  }

  // The pixel a world point lands on, rows from the top as in the read-back.
  static Color32 At(const Rgba8Image& image, const Camera& camera, const Vector3& world) {
    // Screen y counts up from the bottom while image rows count down from the top: in a picture
    // 320 high, screen y 100 is row 219. Clamping turns a point outside the view into an edge
    // pixel instead of an index out of range.
    const Vector3 screen = camera.WorldToScreenPoint(world);
    const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
    const int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
    return image.At(x, y);
  }

  Camera& AddCamera(const Vector3& position, const Vector3& target, float fieldOfView = 40.0f) {
    GameObject& object = world_.scene().CreateObject("Camera");
    Camera& camera = object.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBackground;
    camera.fieldOfView = fieldOfView;
    object.transform().SetPosition(position);
    // Comes after SetPosition, because the direction to the target depends on where the camera
    // stands.
    object.transform().LookAt(target);
    return camera;
  }

  Light& AddSun(const Vector3& eulerDegrees, LightShadows shadows = LightShadows::None) {
    GameObject& object = world_.scene().CreateObject("Sun");
    Light& light = object.AddComponent<Light>();
    light.type = LightType::Directional;
    light.shadows = shadows;
    // A directional light shines along its object's forward axis, +z when unrotated: a yaw of 90
    // degrees sends it towards +x, a pitch of 80 almost straight down.
    object.transform().SetRotation(Quaternion::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z));
    return light;
  }

  GameObject& AddMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const Vector3& position) {
    GameObject& object = world_.scene().CreateObject("Mesh");
    object.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
    // The renderer shares the material it is given, so a test that keeps the pointer can change a
    // property later and see it in the next Draw.
    object.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
    object.transform().SetPosition(position);
    return object;
  }

  static std::shared_ptr<Material> Colored(const std::string& shader, const Color& color) {
    auto material = std::make_shared<Material>(shader);
    material->SetColor(color);
    return material;
  }

  // A screen-space canvas in pixels (no scaler).
  Transform& AddCanvas() {
    GameObject& object = world_.scene().CreateObject<RectTransform>("Canvas");
    object.AddComponent<Canvas>();
    return object.transform();
  }

  // A rectangle of the given pixel rect, measured from the screen's lower-left corner.
  GameObject& AddRect(Transform& parent, const Rect& pixels) {
    GameObject& object = world_.scene().CreateObject<RectTransform>("Rect", &parent);
    auto& rect = dynamic_cast<RectTransform&>(object.transform());
    // With both anchors and the pivot at the parent's lower-left corner, the size delta is the
    // whole size and the anchored position is the rectangle's own corner. Rect(10, 10, 50, 30)
    // then covers x 10 to 60 and y 10 to 40.
    rect.SetAnchorMin(Vector2(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2(0.0f, 0.0f));
    rect.SetPivot(Vector2(0.0f, 0.0f));
    rect.SetSizeDelta(Vector2(pixels.width, pixels.height));
    rect.SetAnchoredPosition(Vector2(pixels.x, pixels.y));
    return object;
  }

  // Declared first and so destroyed last, after the window and the render system that its loop
  // refers to.
  testsupport::TestWorld world_{{.frameSeconds = 0.02}};
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<RenderSystem> rendering_;
  // Not owned; the RenderSystem holds the backend.
  GlRenderBackend* backend_ = nullptr;
};

TEST_F(GlBackendLookTest, LitBoxImageAndTextAreEachWhereTheyShouldBe) {
  Camera& camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3::zero);
  // The light travels towards +x: faces turned to -x are lit, faces turned to +x are not.
  AddSun(Vector3(0.0f, 90.0f, 0.0f));
  GameObject& box = AddMesh(MeshPrimitives::Box(), Colored("Standard", Color::white), Vector3::zero);
  // The turn points an edge of the box at the camera, so two side faces show at once: local -z
  // with normal (-0.71, 0, -0.71) and local +x with normal (0.71, 0, -0.71). One picture then
  // holds both the lit and the unlit sample.
  box.transform().SetRotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
  // Without gloss, the expected brightness can be worked out from ambient and diffuse light alone.
  box.GetComponent<MeshRenderer>()->material()->SetFloat("_Glossiness", 0.0f);

  Transform& canvas = AddCanvas();
  const Rect imageRect(10.0f, 10.0f, 50.0f, 30.0f);
  AddRect(canvas, imageRect).AddComponent<Image>().color = Color::green;
  const Rect textRect(10.0f, kHeight - 70.0f, 150.0f, 60.0f);
  Text& text = AddRect(canvas, textRect).AddComponent<Text>();
  ASSERT_TRUE(text.font) << "the packaged default font is missing";
  text.text = "Hello";
  text.fontSize = 30;
  text.color = Color::yellow;

  const Rgba8Image image = Draw(2);
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  // Box: the face towards the light (local -z, turned to -x) against the one away from it.
  const Color32 lit = At(image, camera, box.transform().TransformPoint(Vector3(0.0f, 0.0f, -0.5f)));
  const Color32 unlit = At(image, camera, box.transform().TransformPoint(Vector3(0.5f, 0.0f, 0.0f)));
  // White under ambient 0.2 plus the light at 45 degrees (cos = 0.71), and under ambient alone.
  EXPECT_NEAR(Luma(lit), 0.91 * 255, 12) << lit;
  // 0.2 * 255 is 51 and 0.91 * 255 is 232, so even with their tolerances the two faces cannot be
  // mistaken for each other.
  EXPECT_NEAR(Luma(unlit), 0.2 * 255, 8) << unlit;
  EXPECT_FALSE(Near(At(image, camera, Vector3::zero), Color32(kBackground), 4)) << "the box covers the centre";

  // Image: its colour everywhere inside its rect, the background just outside.
  const auto pixel = [&](float x, float y) { return image.At(static_cast<int>(x), kHeight - 1 - static_cast<int>(y)); };
  // Samples a grid of nine points, one pixel in from each edge and through the middle: x 11, 35
  // and 59 against y 11, 25 and 39. An image shifted or shrunk by a few pixels would miss some of
  // them.
  for (float x : {imageRect.xMin() + 1.0f, imageRect.center().x, imageRect.xMax() - 1.0f}) {
    for (float y : {imageRect.yMin() + 1.0f, imageRect.center().y, imageRect.yMax() - 1.0f}) {
      EXPECT_TRUE(Near(pixel(x, y), Color32(0, 255, 0))) << "(" << x << ", " << y << ") " << pixel(x, y);
    }
  }
  EXPECT_TRUE(Near(pixel(imageRect.xMax() + 2.0f, imageRect.center().y), Color32(kBackground)));
  EXPECT_TRUE(Near(pixel(imageRect.center().x, imageRect.yMax() + 2.0f), Color32(kBackground)));

  // Text: yellow glyph pixels inside its rect and nowhere else.
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Color32 c = image.At(x, y);
      // Keeps pixels with strong red and green but little blue. The green image fails on red, the
      // lit white box on blue and its unlit face on brightness; faint glyph edges drop out too.
      if (c.r < 150 || c.g < 150 || c.b > 100) continue;
      // Turns the row back into a height above the bottom, as textRect is measured: y 250 to 310
      // corresponds to rows 69 up to 10.
      const float screenY = static_cast<float>(kHeight - 1 - y);
      const bool inRect = x >= textRect.xMin() && x < textRect.xMax() && screenY >= textRect.yMin() &&
                          screenY < textRect.yMax();
      ++(inRect ? inside : outside);
    }
  }
  EXPECT_GT(inside, 60) << "glyph pixels of \"Hello\" at 30 px";
  // No yellow may appear elsewhere, which also catches text drawn upside down at the wrong end of
  // the screen.
  EXPECT_EQ(outside, 0);
}

TEST_F(GlBackendLookTest, MaskClipsItsChildrenAndHidesItsOwnGraphicWhenAsked) {
  AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3::zero);
  Transform& canvas = AddCanvas();
  const Rect maskRect(60.0f, 100.0f, 60.0f, 60.0f);
  GameObject& maskObject = AddRect(canvas, maskRect);
  maskObject.AddComponent<Image>().color = Color::blue;
  maskObject.AddComponent<Mask>().showMaskGraphic = false;
  // A child twice the mask's size, centred on it.
  GameObject& child = world_.scene().CreateObject<RectTransform>("Child", &maskObject.transform());
  auto& childRect = dynamic_cast<RectTransform&>(child.transform());
  // The child keeps its default centred placement, so it spans x 30 to 150 and y 70 to 190 around
  // the mask's 60 to 120 and 100 to 160. The points sampled 3 pixels outside the mask would be red
  // without clipping.
  childRect.SetSizeDelta(Vector2(120.0f, 120.0f));
  child.AddComponent<Image>().color = Color::red;

  const Rgba8Image image = Draw();
  const auto pixel = [&](float x, float y) { return image.At(static_cast<int>(x), kHeight - 1 - static_cast<int>(y)); };
  EXPECT_TRUE(Near(pixel(maskRect.center().x, maskRect.center().y), Color32(255, 0, 0)));
  EXPECT_TRUE(Near(pixel(maskRect.xMin() + 1.0f, maskRect.yMin() + 1.0f), Color32(255, 0, 0)));
  EXPECT_TRUE(Near(pixel(maskRect.xMax() + 3.0f, maskRect.center().y), Color32(kBackground)))
      << "the child is cut at the mask's edge";
  EXPECT_TRUE(Near(pixel(maskRect.center().x, maskRect.yMin() - 3.0f), Color32(kBackground)));
}

// One shadow distance and whether the box is expected to darken the ground at that distance.
struct ShadowCase {
  float shadowDistance;
  bool shadowed;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to name the case in
// failure messages.
void PrintTo(const ShadowCase& shadow, std::ostream* out) { *out << "shadow distance " << shadow.shadowDistance; }

class ShadowDistanceTest : public GlBackendLookTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowDistanceTest, BoxShadowsTheGroundOnlyWithinTheShadowDistance) {
  RenderSettings::shadowDistance = GetParam().shadowDistance;
  // The camera stands about 8.5 units from the origin, between the two distances tested: 50 takes
  // in the box and the ground around it, 2 ends well before either.
  Camera& camera = AddCamera(Vector3(0.0f, 6.0f, -6.0f), Vector3::zero);
  // Straight down, slightly tilted so the ground is not lit edge-on.
  AddSun(Vector3(80.0f, 0.0f, 0.0f), LightShadows::Hard);
  AddMesh(MeshPrimitives::Plane(10.0f, 10.0f, 1), Colored("Standard", Color::white), Vector3::zero);
  // The box is centred 1.5 above the ground, so the light's lean of 10 degrees moves the middle of
  // the shadow 1.5 * tan(10°) = 0.26 towards +z, next to the first sample. The camera can see that
  // point because its line of sight passes z = -0.5 at a height of 0.72, under the box's bottom at
  // 1.
  AddMesh(MeshPrimitives::Box(), Colored("Standard", Color::white), Vector3(0.0f, 1.5f, 0.0f));

  const Rgba8Image image = Draw();
  // The shadow falls a little towards +z of the box, as the light leans that way.
  const Color32 under = At(image, camera, Vector3(0.0f, 0.0f, 0.25f));
  // Same depth but 2.5 to the side, far beyond the half unit the box reaches, so this is the same
  // ground in full light.
  const Color32 open = At(image, camera, Vector3(2.5f, 0.0f, 0.25f));
  if (GetParam().shadowed) {
    EXPECT_LT(Luma(under), Luma(open) * 0.5) << under << " against " << open;
  } else {
    // Beyond the distance the shadow must be gone altogether, not just paler, so the two samples
    // have to agree almost exactly.
    EXPECT_NEAR(Luma(under), Luma(open), 3) << under << " against " << open;
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, ShadowDistanceTest,
                         ::testing::Values(ShadowCase{50.0f, true}, ShadowCase{2.0f, false}),
                         [](const ::testing::TestParamInfo<ShadowCase>& info) {
                           // Test names may not contain characters such as a decimal point, so
                           // each case is named in words rather than by its distance.
                           return std::string(info.param.shadowed ? "CasterWithinTheDistance" : "CasterBeyondTheDistance");
                         });

TEST_F(GlBackendLookTest, RawImageShowsWhatACameraDrewIntoItsRenderTexture) {
  constexpr int kOffscreenLayer = 8;
  // The masks are complements: the main camera draws every layer but number 8, the preview camera
  // draws that layer alone.
  AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3::zero).cullingMask = ~(1 << kOffscreenLayer);
  auto target = std::make_shared<RenderTexture>(64, 64, 24, "Preview");
  // The box's near face is 4.5 units from this camera. At 30 degrees the view there reaches 4.5 *
  // tan(15°) = 1.2 from the centre and the box 0.5, which leaves a blue border around the white
  // middle.
  Camera& preview = AddCamera(Vector3(0.0f, 0.0f, 5.0f), Vector3(0.0f, 0.0f, 10.0f), 30.0f);
  preview.targetTexture = target;
  preview.backgroundColor = Color::blue;
  preview.cullingMask = 1 << kOffscreenLayer;
  // Only the preview camera sees this white box, which fills the middle of its view.
  GameObject& box = AddMesh(MeshPrimitives::Box(), Colored("Unlit/Color", Color::white), Vector3(0.0f, 0.0f, 10.0f));
  // Without the layer the main camera's mask would let the box through and the preview's would
  // not.
  box.SetLayer(kOffscreenLayer);

  Transform& canvas = AddCanvas();
  const Rect shown(20.0f, 20.0f, 100.0f, 100.0f);
  AddRect(canvas, shown).AddComponent<RawImage>().renderTexture = target;

  // A single frame has to do, so the preview camera must have drawn into the texture before the UI
  // samples it.
  const Rgba8Image image = Draw();
  const auto pixel = [&](float x, float y) { return image.At(static_cast<int>(x), kHeight - 1 - static_cast<int>(y)); };
  EXPECT_TRUE(Near(pixel(shown.center().x, shown.center().y), Color32(255, 255, 255), 3))
      << pixel(shown.center().x, shown.center().y);
  // Three pixels in from the corner of the raw image lies in the blue border, which shows that the
  // whole texture is mapped to the rectangle and not just its middle.
  EXPECT_TRUE(Near(pixel(shown.xMin() + 3.0f, shown.yMin() + 3.0f), Color32(0, 0, 255), 3))
      << pixel(shown.xMin() + 3.0f, shown.yMin() + 3.0f);
  // The main camera does not see the box.
  EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), Color32(kBackground)));
}

TEST_F(GlBackendLookTest, EditedTexturePixelsAndMeshVerticesShowOnTheNextFrame) {
  Camera& camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3::zero);
  auto picture = std::make_shared<Texture2D>(2, 2, "Picture");
  picture->filterMode = FilterMode::Point;
  // Writes all four texels, then calls Apply to publish them. The test goes through this twice on
  // one texture, so the second picture depends on the backend noticing an edit to something it has
  // already drawn.
  const auto fill = [&](const Color& color) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) picture->SetPixel(x, y, color);
    }
    picture->Apply();
  };
  fill(Color::red);
  auto material = std::make_shared<Material>("Unlit/Texture");
  material->SetMainTexture(picture);
  std::shared_ptr<Mesh> quad = MeshPrimitives::Quad(3.0f, 3.0f);
  AddMesh(quad, material, Vector3::zero);

  EXPECT_TRUE(Near(At(Draw(), camera, Vector3::zero), Color32(255, 0, 0)));
  fill(Color::blue);
  EXPECT_TRUE(Near(At(Draw(), camera, Vector3::zero), Color32(0, 0, 255))) << "new pixels after Apply";
  // Edits a copy; the mesh gets the new positions through SetVertices. A shift of 20 is ample, as
  // the view reaches little more than 1 unit to each side at the quad's depth.
  std::vector<Vector3> moved = quad->vertices();
  for (Vector3& vertex : moved) vertex.x += 20.0f;
  quad->SetVertices(std::move(moved));
  // Keeps the bounds in step with the vertices, as the old ones would still describe a quad in the
  // middle of the view.
  quad->RecalculateBounds();
  EXPECT_TRUE(Near(At(Draw(), camera, Vector3::zero), Color32(kBackground))) << "the quad moved out of view";
}

// One material property to switch and how the sampled pixel should react. `expected` compares the
// pixel before and after the change; `meaning` completes the failure message after the word
// "should".
struct FlagCase {
  const char* shader;
  const char* property;
  float value;
  bool rim;  // sample near the sphere's outline instead of its middle
  std::function<bool(Color32 off, Color32 on)> expected;
  const char* meaning;
};

void PrintTo(const FlagCase& flag, std::ostream* out) { *out << flag.shader << " " << flag.property << " = " << flag.value; }

class MaterialFlagTest : public GlBackendLookTest, public ::testing::WithParamInterface<FlagCase> {};

// Draws the same sphere twice and changes one material property in between, so a difference at the
// sampled point comes from that property. Comparing the two pictures avoids fixing exact colours
// for each shader.
TEST_P(MaterialFlagTest, FlagChangesHowTheSurfaceLooks) {
  const FlagCase& flag = GetParam();
  Camera& camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3::zero);
  AddSun(Vector3(30.0f, 20.0f, 0.0f));
  // A middle grey leaves room for a flag to brighten the surface as well as darken it.
  auto material = Colored(flag.shader, Color(0.6f, 0.6f, 0.6f, 1.0f));
  AddMesh(MeshPrimitives::Sphere(1.0f, 48), material, Vector3::zero);
  // Seen from the camera, the sphere of radius 1 reaches asin(1/5) = 11.5 degrees from the centre.
  // The rim sample lies at atan(0.9/4.7) = 10.8 degrees, just inside the outline; the other sample
  // is the point nearest the camera.
  const Vector3 sample = flag.rim ? Vector3(-0.9f, 0.0f, -0.3f) : Vector3(0.0f, 0.0f, -1.0f);

  const Color32 off = At(Draw(), camera, sample);
  material->SetFloat(flag.property, flag.value);
  const Color32 on = At(Draw(), camera, sample);
  EXPECT_TRUE(flag.expected(off, on)) << flag.shader << " " << flag.property << " should " << flag.meaning << ": "
                                      << off << " became " << on;
}

INSTANTIATE_TEST_SUITE_P(
    Shaders, MaterialFlagTest,
    ::testing::Values(
        FlagCase{"Body", "_IsDead", 1.0f, false, [](Color32 off, Color32 on) { return Luma(on) < Luma(off) * 0.6; },
                 "darken the body"},
        FlagCase{"Body", "_PowerUpEffect", 1.0f, true,
                 [](Color32 off, Color32 on) { return Luma(on) > Luma(off) + 60; }, "light up the rim"},
        FlagCase{"Glass", "_SeeTheGlass", 1.0f, false, [](Color32 off, Color32 on) { return on.g > off.g + 20 && on.g > on.r + 40; },
                 "make the strong glass glow green"},
        FlagCase{"Needle", "_HotNeedlePerone", 1.0f, false,
                 [](Color32 off, Color32 on) { return on.r > off.r + 30 && on.r > on.g + 60 && on.r > on.b + 100; },
                 "make the needle red hot"},
        FlagCase{"Cone", "_Alpha", 0.0f, false,
                 [](Color32 off, Color32 on) {
                   // The first half requires the beam to be visible beforehand; otherwise a cone
                   // that was never drawn would pass as faded out.
                   return !Near(off, Color32(kBackground), 6) && Near(on, Color32(kBackground), 2);
                 },
                 "fade the beam out"}),
    [](const ::testing::TestParamInfo<FlagCase>& info) {
      // Shader and property together keep the names distinct, since Body appears twice:
      // Body_IsDead and Body_PowerUpEffect.
      return std::string(info.param.shader) + std::string(info.param.property);
    });

TEST_F(GlBackendLookTest, BodyWithItsFlagsOffDrawsTheSamePixelsAsStandard) {
  AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3::zero);
  AddSun(Vector3(30.0f, 20.0f, 0.0f), LightShadows::Soft);
  auto standard = Colored("Standard", Color(0.6f, 0.5f, 0.4f, 1.0f));
  // Set to the value that Body has by default, so that both materials describe the same surface.
  standard->SetFloat("_Glossiness", 0.3f);
  GameObject& sphere = AddMesh(MeshPrimitives::Sphere(1.0f, 48), standard, Vector3::zero);
  const Rgba8Image lit = Draw();

  auto body = Colored("Body", Color(0.6f, 0.5f, 0.4f, 1.0f));
  // Checks that default first: with another gloss the pictures would differ for a reason that has
  // nothing to do with the shader's flags.
  ASSERT_FLOAT_EQ(body->GetFloat("_Glossiness"), 0.3f);
  // Swaps the material on the same object, so mesh, light and camera are identical in both
  // pictures.
  sphere.GetComponent<MeshRenderer>()->SetSharedMaterial(body);
  const Rgba8Image drawn = Draw();
  ASSERT_EQ(drawn.pixels.size(), lit.pixels.size());
  // Compares whole pictures without a tolerance, so the two shaders must agree on every pixel,
  // highlights and shading included.
  EXPECT_TRUE(drawn.pixels == lit.pixels) << "the body is the standard surface until a flag is set";
}

TEST_F(GlBackendLookTest, UnusableShaderOrTextureDrawsMagentaAndLogsOneError) {
  const std::string broken = "Test/Broken";
  // The vertex source is a usable one and the fragment source is not GLSL, so the build fails in
  // the fragment stage. Register reports this by returning false, and materials can still name the
  // shader afterwards.
  EXPECT_FALSE(backend_->shaders().Register(broken, {std::string(glsl::kSurfaceVertex), "void main() { this is not glsl }"}));

  struct Case {
    std::string label;
    std::shared_ptr<Material> material;
    std::string logged;  // part of the one error expected
  };
  auto empty = std::make_shared<Texture2D>(0, 0, "Empty Picture");
  auto textured = Colored("Standard", Color::white);
  textured->SetMainTexture(empty);
  const std::vector<Case> cases = {
      {"shader that does not compile", std::make_shared<Material>(broken), "shader '" + broken + "' did not build"},
      {"texture without pixels", textured, "texture 'Empty Picture' (0 x 0) has no pixels"},
  };

  Camera& camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3::zero);
  AddSun(Vector3(30.0f, 20.0f, 0.0f));
  // Starts without a material, as each case sets its own before drawing. The box is 2 units wide,
  // which puts the face that is sampled at z = -1.
  GameObject& box = AddMesh(MeshPrimitives::Box(Vector3(2.0f, 2.0f, 2.0f)), nullptr, Vector3::zero);
  for (const Case& c : cases) {
    box.GetComponent<MeshRenderer>()->SetSharedMaterial(c.material);
    // Three frames, so that an error logged on each draw would be counted three times below.
    const Rgba8Image image = Draw(3);
    EXPECT_TRUE(Near(At(image, camera, Vector3(0.0f, 0.0f, -1.0f)), Color32(255, 0, 255), 3))
        << c.label << ": " << At(image, camera, Vector3(0.0f, 0.0f, -1.0f));
    int errors = 0;
    for (const std::string& message : world_.log().Messages(LogType::Error)) {
      // Matches by text because the log may still hold the error of the case before.
      if (message.find(c.logged) != std::string::npos) ++errors;
    }
    EXPECT_EQ(errors, 1) << c.label << ": one error naming it, however many frames draw it";
  }
}

TEST_F(GlBackendLookTest, AShaderRegisteredByNameAfterTheBackendWasMadeDrawsItsMaterialsFromTheNextFrame) {
  Camera& camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3::zero);
  AddSun(Vector3(30.0f, 20.0f, 0.0f));
  auto exact = Colored("Test/LateCyan", Color::white);
  // Its full name is never registered, just the part after the slash, so this box depends on the
  // lookup falling back to that last part.
  auto byLastPart = Colored("Props/LateCyan", Color::white);
  AddMesh(MeshPrimitives::Box(), exact, Vector3(-1.0f, 0.0f, 0.0f));
  AddMesh(MeshPrimitives::Box(), byLastPart, Vector3(1.0f, 0.0f, 0.0f));
  // The samples are the middles of the two front faces, half a unit nearer the camera than the box
  // centres.
  const Vector3 left(-1.0f, 0.0f, -0.5f);
  const Vector3 right(1.0f, 0.0f, -0.5f);

  Rgba8Image image = Draw();
  EXPECT_FALSE(Near(At(image, camera, left), Color32(0, 255, 255))) << "unknown names draw lit as Standard";
  // Goes through the static registry rather than the backend's own shaders(), so a backend that
  // already exists has to pick the entry up. The fragment ignores light, so the result is plain
  // cyan wherever the box is sampled.
  GlShaderRegistry::Register("Test/LateCyan", {{}, "out vec4 fragColor;\nvoid main() { fragColor = vec4(0.0, 1.0, 1.0, 1.0); }\n"});
  GlShaderRegistry::Register("LateCyan", {{}, "out vec4 fragColor;\nvoid main() { fragColor = vec4(0.0, 1.0, 1.0, 1.0); }\n"});
  image = Draw();
  EXPECT_TRUE(Near(At(image, camera, left), Color32(0, 255, 255))) << At(image, camera, left);
  EXPECT_TRUE(Near(At(image, camera, right), Color32(0, 255, 255))) << At(image, camera, right);
  // An unknown name is not an error: the first frame must have fallen back to Standard without
  // logging one.
  EXPECT_TRUE(world_.log().Messages(LogType::Error).empty());
}

TEST_F(GlBackendLookTest, AStandardSurfaceFinishGetsTheLitColourAndDecidesWhatIsDrawn) {
  Camera& camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3::zero);
  AddSun(Vector3(30.0f, 20.0f, 0.0f));
  auto material = Colored("Standard", Color(0.8f, 0.7f, 0.6f, 1.0f));
  GameObject& sphere = AddMesh(MeshPrimitives::Sphere(1.0f, 48), material, Vector3::zero);
  const Vector3 sample(0.0f, 0.0f, -1.0f);
  // The reference pixel under the plain Standard shader, against which the finished surface is
  // measured.
  const Color32 standard = At(Draw(), camera, sample);

  // StandardSurface takes the body of FinishSurface, whose return value becomes the drawn colour.
  // This one keeps green and drops red and blue, so the result shows both that it received the lit
  // colour and that its answer was used.
  GlShaderRegistry::Register("Test/GreenOnly", GlShaderSource::StandardSurface(
                                                   "vec3 FinishSurface(vec3 color, vec3 normal, vec3 toCamera) {\n"
                                                   "  return color * vec3(0.0, 1.0, 0.0);\n"
                                                   "}\n"));
  // Copying the material carries over its colour and other properties, so the shader name is the
  // one thing that differs between the two pictures.
  auto greenOnly = std::make_shared<Material>(*material);
  greenOnly->SetShaderName("Test/GreenOnly");
  sphere.GetComponent<MeshRenderer>()->SetSharedMaterial(greenOnly);
  const Color32 finished = At(Draw(), camera, sample);
  // Makes sure there was red to remove; otherwise the zero expected below would prove nothing.
  EXPECT_GT(standard.r, 100) << standard;
  // Green is multiplied by 1 and must come through with its lighting intact, give or take one step
  // of rounding.
  EXPECT_NEAR(finished.g, standard.g, 1) << standard << " became " << finished;
  EXPECT_EQ(finished.r, 0);
  EXPECT_EQ(finished.b, 0);
}

}  // namespace
