// What a full-screen test ad of the simulated ad network costs a frame: a small clear-screen
// scene (a camera, a sun, 40 bodies, the bottom banner) drawn without and with the
// interstitial card over it, through the OpenGL backend on SDL's offscreen driver and through
// the null backend. The argument is 1 with the card up, 0 without; "fps" is frames per second
// of wall time, simulation included.
#include <benchmark/benchmark.h>

#include <memory>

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
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "plugins/mediation/max_ad_overlay.h"

using namespace engine;

namespace {

// Both benchmarks call this once their render system is in the loop, so they draw the same scene
// and differ only in backend and window. The banner is opened in either case, which leaves the
// interstitial card as the sole difference between the 0 and 1 runs.
void BuildScene(Scene& scene, bool withAd) {
  content::RegisterGameLooks();
  // These settings are global, so a scene built earlier in the same process could otherwise change
  // what this one draws.
  RenderSettings::Reset();
  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<Camera>().fieldOfView = 60.0f;
  cameraObject.transform().SetPosition(Vector3(0.0f, 8.0f, -12.0f));
  cameraObject.transform().LookAt(Vector3(0.0f, 0.0f, 4.0f));
  GameObject& sunObject = scene.CreateObject("Sun");
  sunObject.AddComponent<Light>().type = LightType::Directional;
  sunObject.transform().SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
  // One mesh serves all the bodies, while each body gets a material of its own, with red rising
  // from 0.30 to 0.69.
  const auto capsule = MeshPrimitives::Capsule(0.35f, 1.7f, 16);
  for (int i = 0; i < 40; ++i) {
    GameObject& body = scene.CreateObject("Body");
    body.AddComponent<MeshFilter>().SetSharedMesh(capsule);
    auto material = std::make_shared<Material>("Body");
    material->SetColor(Color(0.3f + 0.01f * static_cast<float>(i), 0.6f, 0.5f));
    body.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
    // The integer division picks the row and must happen before the cast: body 39 is column 7, row
    // 4, at x 4.8 and z 6.4.
    body.transform().SetPosition(Vector3(static_cast<float>(i % 8) * 1.4f - 5.0f, 0.85f, static_cast<float>(i / 8) * 1.6f));
  }
  plugins::MaxAdOverlay::Open(scene, {.kind = plugins::MaxAdOverlay::Kind::Banner, .network = "AppLovin"}, {});
  if (withAd) {
    // At 1/60 s a frame, 1.0e9 seconds is 60 billion frames, so the card's time does not run out
    // while frames are measured.
    plugins::MaxAdOverlay::Open(scene,
                                {.kind = plugins::MaxAdOverlay::Kind::Interstitial,
                                 .network = "AppLovin",
                                 .placement = "default",
                                 .creative = "test-creative-1",
                                 .seconds = 1.0e9},
                                {});
  }
}

void BM_AdOverlayFrameOpenGl(benchmark::State& state) {
  SdlWindowSettings settings;
  settings.videoDriver = "offscreen";
  SdlWindow::OpenResult opened = SdlWindow::Open(settings);
  if (!opened) {
    // SkipWithError only marks the run as failed and does not leave the function, hence the
    // return.
    state.SkipWithError(opened.error.c_str());
    return;
  }
  Screen::SetSize(opened.window->drawableWidth(), opened.window->drawableHeight());
  {
    // The inner block ends the loop, the render system and its backend before the window whose GL
    // interface the backend was given.
    EngineLoop loop(std::make_unique<FixedFrameClock>(1.0 / 60.0));
    auto backend = std::make_unique<GlRenderBackend>(opened.window->gl());
    // Taken before the move below empties the pointer; it stays usable for the counter because the
    // render system now holds the backend.
    GlRenderBackend& gl = *backend;
    RenderSystem rendering(std::move(backend));
    loop.AddSystem(&rendering);
    BuildScene(loop.scene(), state.range(0) != 0);
    bench::RunTimedFrames(state, loop, opened.window.get());
    // The count comes from the last frame drawn, not from an average over the run.
    state.counters["uiDraws"] = gl.lastFrame().uiDrawCalls;
    state.SetLabel(opened.window->glRenderer());
    // The loop was given a plain pointer, and the render system, declared later, is destroyed
    // first, so it is taken out here.
    loop.RemoveSystem(&rendering);
  }
  Screen::Reset();
  RenderSettings::Reset();
}
BENCHMARK(BM_AdOverlayFrameOpenGl)->ArgName("ad")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdOverlayFrameNull(benchmark::State& state) {
  // With no window to size it from, the screen goes back to its defaults before the scene is
  // built.
  Screen::Reset();
  EngineLoop loop(std::make_unique<FixedFrameClock>(1.0 / 60.0));
  RenderSystem rendering(std::make_unique<NullRenderBackend>());
  loop.AddSystem(&rendering);
  BuildScene(loop.scene(), state.range(0) != 0);
  bench::RunTimedFrames(state, loop, nullptr);
  loop.RemoveSystem(&rendering);
  RenderSettings::Reset();
}
BENCHMARK(BM_AdOverlayFrameNull)->ArgName("ad")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
