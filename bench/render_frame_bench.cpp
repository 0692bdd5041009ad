// Whole frames of a crowded round: 600 lit bodies (boxes and capsules, each with its own
// material, as contestants are once the game has touched them), a ground plane, a sun with
// soft shadows, 60 particles and a full UI canvas (bars, buttons with labels, a gauge, a
// masked panel), at the default 621 x 1344 portrait size. Once through the OpenGL backend on
// SDL's offscreen driver (Mesa's software renderer when there is no GPU) and once through
// the null backend, so the difference is what drawing costs. "fps" is frames per second of
// wall time, simulation included.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/timed_frames.h"
#include "content/looks/game_shaders.h"
#include "engine/core/engine_loop.h"
#include "engine/core/frame_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/gfx/gl/gl_render_backend.h"
#include "engine/gfx/null_render_backend.h"
#include "engine/gfx/render_system.h"
#include "engine/gfx/window/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// At 30 bodies to a row, 600 fill exactly 20 rows.
constexpr int kBodies = 600;
constexpr int kParticles = 60;

// Adds a rect of fixed size under the parent. Both anchors get the same point, so the size does
// not stretch with the parent and the position is an offset from that point. Creating the object
// with a RectTransform is what lets the cast succeed; on a plain Transform the reference cast
// would throw std::bad_cast.
RectTransform& AddRect(Scene& scene, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject& object = scene.CreateObject<RectTransform>("Rect", &parent);
  auto& rect = dynamic_cast<RectTransform&>(object.transform());
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// The label fills its parent and centres its text there, so the parent's rect alone decides where
// the words appear. It is returned so that a caller can still change its colour.
Text& AddLabel(Scene& scene, Transform& parent, const std::string& text, int size) {
  GameObject& object = scene.CreateObject<RectTransform>("Label", &parent);
  dynamic_cast<RectTransform&>(object.transform()).StretchToParent();
  Text& label = object.AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.alignment = TextAnchor::MiddleCenter;
  return label;
}

// Fills an empty scene with the same content for both benchmarks, so their times can be compared.
// It also writes the global RenderSettings, which outlive the scene; that is why each benchmark
// resets them when it ends.
void BuildCrowd(Scene& scene) {
  // The bodies draw with the game's body shader, dead ones included.
  content::RegisterGameLooks();
  // Has to come before the two assignments below, which it would otherwise undo.
  RenderSettings::Reset();
  RenderSettings::skybox = std::make_shared<Material>("Skybox/Procedural");
  RenderSettings::shadowDistance = 50.0f;

  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<Camera>().fieldOfView = 60.0f;
  cameraObject.transform().SetPosition(Vector3(0.0f, 14.0f, -22.0f));
  cameraObject.transform().LookAt(Vector3(0.0f, 0.0f, 8.0f));

  GameObject& sunObject = scene.CreateObject("Sun");
  Light& sun = sunObject.AddComponent<Light>();
  sun.type = LightType::Directional;
  sun.shadows = LightShadows::Soft;
  sunObject.transform().SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));

  // Each call makes a new material but takes the mesh as given. The bodies therefore share two
  // meshes while a colour or flag set on one body leaves the others alone.
  auto addMesh = [&](const char* name, const std::shared_ptr<Mesh>& mesh, const Color& color, const Vector3& at) {
    GameObject& object = scene.CreateObject(name);
    object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    auto material = std::make_shared<Material>("Body");
    material->SetColor(color);
    object.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
    object.transform().SetPosition(at);
    return &object;
  };
  addMesh("Ground", MeshPrimitives::Plane(80.0f, 80.0f, 1), Color(0.8f, 0.75f, 0.6f), Vector3::zero);
  const auto box = MeshPrimitives::Box(Vector3(0.8f, 1.6f, 0.5f));
  const auto capsule = MeshPrimitives::Capsule(0.35f, 1.7f, 16);
  // Lays the bodies out row by row: i = 31 gives column 1 and row 1, so x = 1.3 - 19 = -17.7 and z
  // = 1.6. Red takes five steps from 0.2 to 0.8 along a row and green three from 0.35 to 0.85
  // across rows. The casts to float keep the divisions from truncating to whole numbers.
  for (int i = 0; i < kBodies; ++i) {
    const int column = i % 30;
    const int row = i / 30;
    const Color color(0.2f + 0.6f * static_cast<float>(column % 5) / 4.0f, 0.35f + 0.5f * static_cast<float>(row % 3) / 2.0f,
                      0.5f);
    GameObject* body = addMesh("Body", i % 2 == 0 ? capsule : box, color,
                               Vector3(static_cast<float>(column) * 1.3f - 19.0f, 0.85f, static_cast<float>(row) * 1.6f));
    // Marks 86 bodies, i = 0, 7, 14 up to 595. As 7 is odd, these alternate between capsules and
    // boxes. Writing through the shared material is fine here because no other body uses it.
    if (i % 7 == 0) body->GetComponent<MeshRenderer>()->sharedMaterial()->SetInt("_IsDead", 1);
  }

  GameObject& sparks = scene.CreateObject("Sparks");
  sparks.transform().SetPosition(Vector3(0.0f, 3.0f, 5.0f));
  ParticleSystem& particles = sparks.AddComponent<ParticleSystem>();
  // One burst instead of a steady stream: the rate is zero and Emit fills the system to its
  // maximum. The lifetime of a million seconds is 60 million frames at 1/60 s, so the number of
  // particles stays the same however many iterations run. The start values must be set before
  // Emit, since they apply to particles as they are born.
  particles.main.maxParticles = kParticles;
  particles.main.startLifetime = 1.0e6f;
  particles.main.startSpeed = 0.5f;
  particles.main.startSize = 0.6f;
  particles.emission.rateOverTime = 0.0f;
  particles.Emit(kParticles);
  sparks.AddComponent<ParticleSystemRenderer>();

  GameObject& canvasObject = scene.CreateObject<RectTransform>("Canvas");
  canvasObject.AddComponent<Canvas>();
  CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
  // The sizes and offsets below are in units of this 1080 x 1920 reference, not in screen pixels.
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = Vector2(1080.0f, 1920.0f);
  Transform& canvas = canvasObject.transform();
  RectTransform& top = AddRect(scene, canvas, Vector2(0.5f, 1.0f), Vector2(0.0f, -90.0f), Vector2(1000.0f, 160.0f));
  top.gameObject().AddComponent<Image>().color = Color(0.1f, 0.1f, 0.2f, 0.8f);
  AddLabel(scene, top, "ROUND 3  <color=#ffcc00>456</color> LEFT", 64);
  RectTransform& gauge = AddRect(scene, canvas, Vector2(0.5f, 1.0f), Vector2(0.0f, -220.0f), Vector2(800.0f, 40.0f));
  Image& fill = gauge.gameObject().AddComponent<Image>();
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.SetFillAmount(0.65f);
  fill.color = Color(0.9f, 0.3f, 0.3f);
  // The buttons sit at x = -390, -130, 130 and 390, a row centred on the anchor. A step of 260
  // with a width of 230 leaves gaps of 30.
  for (int i = 0; i < 4; ++i) {
    RectTransform& button = AddRect(scene, canvas, Vector2(0.5f, 0.0f), Vector2(-390.0f + 260.0f * static_cast<float>(i), 140.0f),
                                    Vector2(230.0f, 120.0f));
    button.gameObject().AddComponent<Image>().color = Color(0.2f, 0.6f, 0.9f);
    AddLabel(scene, button, "Boost " + std::to_string(i + 1), 44);
  }
  RectTransform& panel = AddRect(scene, canvas, Vector2(0.0f, 0.5f), Vector2(170.0f, 0.0f), Vector2(300.0f, 500.0f));
  panel.gameObject().AddComponent<Image>().color = Color(0.0f, 0.0f, 0.0f, 0.5f);
  panel.gameObject().AddComponent<Mask>();
  // The line offsets run from -30 to -580 in a panel 500 tall, so the last lines pass its bottom
  // edge and the mask has something to cut. The names run from "Player 100" to "Player 507", which
  // gives each line its own text.
  for (int i = 0; i < 12; ++i) {
    RectTransform& line = AddRect(scene, panel, Vector2(0.5f, 1.0f), Vector2(0.0f, -30.0f - 50.0f * static_cast<float>(i)),
                                  Vector2(280.0f, 44.0f));
    AddLabel(scene, line, "Player " + std::to_string(100 + i * 37), 36).color = Color(1.0f, 1.0f, 1.0f, 0.9f);
  }
  RectTransform& timer = AddRect(scene, canvas, Vector2(1.0f, 1.0f), Vector2(-120.0f, -320.0f), Vector2(160.0f, 160.0f));
  Image& ring = timer.gameObject().AddComponent<Image>();
  ring.type = Image::Type::Filled;
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.SetFillAmount(0.4f);
  AddLabel(scene, timer, "12", 72).color = Color::black;
}

// Opens the window first and returns early if that fails, before Screen or RenderSettings has been
// touched, so a machine without a usable context reports an error and the other benchmarks can
// still run.
void BM_CrowdFrameOpenGl(benchmark::State& state) {
  SdlWindowSettings settings;
  settings.videoDriver = "offscreen";
  settings.gles = state.range(1) != 0;
  SdlWindow::OpenResult opened = SdlWindow::Open(settings);
  if (!opened) {
    state.SkipWithError(opened.error.c_str());
    return;
  }
  // Takes the size the window really got, and does so before the scene is built, so that the
  // camera and canvas work with the size being drawn.
  Screen::SetSize(opened.window->drawableWidth(), opened.window->drawableHeight());
  {
    // The inner block destroys the loop and the render system before the global resets below. The
    // window is declared outside it and so outlives the backend, which draws through the window's
    // GL. The fixed step makes each frame simulate 1/60 s, however long it takes to draw.
    EngineLoop loop(std::make_unique<FixedFrameClock>(1.0 / 60.0));
    GlRenderBackendSettings backendSettings;
    backendSettings.shadowMapSize = static_cast<int>(state.range(0));
    auto backend = std::make_unique<GlRenderBackend>(opened.window->gl(), backendSettings);
    // Taken before the move because the counters need the concrete type later. Moving a unique_ptr
    // does not move the object, so the reference holds as long as the render system keeps the
    // backend.
    GlRenderBackend& gl = *backend;
    RenderSystem rendering(std::move(backend));
    loop.AddSystem(&rendering);
    BuildCrowd(loop.scene());
    bench::RunTimedFrames(state, loop, opened.window.get());
    // These three counts describe the last frame drawn; they are not averages over the run.
    state.counters["draws"] = gl.lastFrame().drawCalls;
    state.counters["shadowDraws"] = gl.lastFrame().shadowDrawCalls;
    state.counters["uiDraws"] = gl.lastFrame().uiDrawCalls;
    state.SetLabel(opened.window->glRenderer());
    // The render system is declared after the loop and so destroyed before it. Removing it here
    // keeps the loop from holding a pointer to a dead system.
    loop.RemoveSystem(&rendering);
  }
  Screen::Reset();
  RenderSettings::Reset();
}
// The arguments: the shadow map's size (0 draws without shadows), and 1 for an OpenGL ES 3.0
// context (the phone's API) instead of desktop 3.3 core.
BENCHMARK(BM_CrowdFrameOpenGl)
    ->ArgNames({"shadowMap", "gles"})
    ->Args({1024, 0})
    ->Args({2048, 0})
    ->Args({0, 0})
    ->Args({1024, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same scene, clock and frame loop with no window, so nothing is finished or swapped.
void BM_CrowdFrameNull(benchmark::State& state) {
  // Drops any size set earlier in the process, so the result does not depend on which benchmarks
  // ran before.
  Screen::Reset();
  EngineLoop loop(std::make_unique<FixedFrameClock>(1.0 / 60.0));
  RenderSystem rendering(std::make_unique<NullRenderBackend>());
  loop.AddSystem(&rendering);
  BuildCrowd(loop.scene());
  bench::RunTimedFrames(state, loop, nullptr);
  loop.RemoveSystem(&rendering);
  RenderSettings::Reset();
}
// With real time the fps counter divides by wall time; by default it would divide by CPU time.
BENCHMARK(BM_CrowdFrameNull)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
