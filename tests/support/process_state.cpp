/*
 * Puts the engine's statics back to their starting values, then runs the resets that higher layers
 * registered through Part. Registration happens while namespace-scope objects are built, before
 * tests run, and Reset only walks the resulting list.
 */
#include "tests/support/process_state.h"

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/layer_mask.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/platform/url_opener.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"

namespace testsupport {
namespace {

constexpr int kLayers = 32;

// A function-local static exists from its first use, so a Part in another source file can register
// whatever order the files are initialized in.
std::vector<void (*)()>& Parts() {
  static std::vector<void (*)()> parts;
  return parts;
}

// Content names its layers as it builds a scene; the built-in names are whatever the engine
// starts with, read once before main.
std::array<std::string, kLayers> ReadLayerNames() {
  std::array<std::string, kLayers> names;
  for (int layer = 0; layer < kLayers; ++layer) names[static_cast<std::size_t>(layer)] = engine::LayerMask::LayerToName(layer);
  return names;
}
const std::array<std::string, kLayers> kStartLayerNames = ReadLayerNames();

}  // namespace

ProcessState::Part::Part(void (*reset)()) { Parts().push_back(reset); }

void ProcessState::Reset() {
  engine::Screen::Reset();
  engine::AudioListener::ResetGlobals();
  engine::RenderSettings::Reset();
  engine::Time::Reset();
  engine::NativePlugins::Clear();
  for (int a = 0; a < kLayers; ++a) {
    engine::LayerMask::SetLayerName(a, kStartLayerNames[static_cast<std::size_t>(a)]);
    // Starting b at a visits each unordered pair once, a layer with itself included: 32 * 33 / 2 =
    // 528 calls.
    for (int b = a; b < kLayers; ++b) engine::Physics::IgnoreLayerCollision(a, b, false);
  }
  engine::Physics::queriesHitTriggers = true;
  engine::Application::SetTargetFrameRate(-1);
  engine::Application::ClearQuitRequest();
  engine::Application::SetSystemLocaleForTests("", "");
  engine::UrlOpener::SetMode(engine::UrlOpener::Mode::Automatic);
  engine::UrlOpener::ClearOpenedUrls();
  for (void (*reset)() : Parts()) reset();
}

}  // namespace testsupport
