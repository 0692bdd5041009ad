// The test world's reset of process-wide state: whatever a test changed, the next world
// starts as a freshly started process would, and a world that ends leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/layer_mask.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/platform/url_opener.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "tests/support/test_world.h"

namespace {

using namespace engine;
using testsupport::TestWorld;

// Registered only to be seen; it has no methods to call.
class SilentPlugin {
 public:
  // Both sides of the NativePlugins case depend on this class: the change registers it by type,
  // and the reading asks for it by this name.
  static constexpr std::string_view kClassName = "test.SilentPlugin";
  virtual ~SilentPlugin() = default;
};

// One piece of process-wide state, given as two closures that take no world. The change must make
// the reading differ from the start-up one, or the tests stop at their ASSERT_NE.
struct StateCase {
  const char* name;
  std::function<void()> change;
  // A printable reading of the state; equal readings mean the same state.
  std::function<std::string()> read;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of StateCase.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class TestWorldReset : public ::testing::TestWithParam<StateCase> {
 protected:
  // The reading of a fresh world, taken in one.
  static std::string StartReading() {
    // The world is still alive while read() runs and is destroyed once the string is built, so the
    // caller keeps a plain copy and no world.
    const TestWorld world;
    return GetParam().read();
  }
};

TEST_P(TestWorldReset, ANewWorldStartsFromTheStartUpStateWhateverTheLastTestLeft) {
  const std::string start = StartReading();
  // No world exists at this point, so the change lands on bare process state and the constructor
  // of the next world has to undo it.
  GetParam().change();
  // Without this check, a change that had no effect would let the final comparison pass for
  // nothing.
  ASSERT_NE(GetParam().read(), start) << "the change did not show";
  const TestWorld world;
  EXPECT_EQ(GetParam().read(), start);
}

TEST_P(TestWorldReset, AWorldThatEndsLeavesTheStartUpStateBehind) {
  const std::string start = StartReading();
  {
    const TestWorld world;
    // Here the change happens during a world's life. No other world is made before the last
    // reading, so that reading shows what the destructor left.
    GetParam().change();
    ASSERT_NE(GetParam().read(), start) << "the change did not show";
  }
  EXPECT_EQ(GetParam().read(), start);
}

// Each case's name becomes part of its test name, so a new case needs a unique one made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    State, TestWorldReset,
    ::testing::Values(
        StateCase{"ScreenSize", [] { Screen::SetSize(10, 20); },
                  [] { return std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()); }},
        StateCase{"RenderSettings",
                  [] {
                    // Two settings go into one reading, so a reset that misses either of them
                    // fails: after the change it is "sky 3.000000".
                    RenderSettings::skybox = std::make_shared<Material>("Skybox/Test");
                    RenderSettings::shadowDistance = 3.0f;
                  },
                  [] {
                    return std::string(RenderSettings::skybox ? "sky " : "no sky ") +
                           std::to_string(RenderSettings::shadowDistance);
                  }},
        StateCase{"TimeScale", [] { Time::SetTimeScale(0.0f); }, [] { return std::to_string(Time::timeScale()); }},
        StateCase{"NativePlugins",
                  [] { NativePlugins::Register<SilentPlugin>(std::make_shared<SilentPlugin>()); },
                  [] { return std::to_string(NativePlugins::IsRegistered(SilentPlugin::kClassName)); }},
        StateCase{"CollisionMatrix", [] { Physics::IgnoreLayerCollision(9, 12); },
                  [] { return std::to_string(Physics::GetIgnoreLayerCollision(12, 9)); }},
        StateCase{"QueriesHitTriggers", [] { Physics::queriesHitTriggers = false; },
                  [] { return std::to_string(Physics::queriesHitTriggers); }},
        StateCase{"LayerNames",
                  [] {
                    // Two separate layers are renamed and read back joined, as "Floor|Debris", so
                    // restoring only one of them is not enough.
                    LayerMask::SetLayerName(0, "Floor");
                    LayerMask::SetLayerName(20, "Debris");
                  },
                  [] { return LayerMask::LayerToName(0) + "|" + LayerMask::LayerToName(20); }},
        StateCase{"TargetFrameRate", [] { Application::SetTargetFrameRate(300); },
                  [] { return std::to_string(Application::targetFrameRate()); }},
        StateCase{"QuitRequest", [] { Application::Quit(); },
                  [] { return std::to_string(Application::quitRequested()); }},
        StateCase{"LocaleOverride", [] { Application::SetSystemLocaleForTests("xx", "YY"); },
                  [] { return Application::systemLocaleLanguage() + "_" + Application::systemLocaleCountry(); }},
        StateCase{"RecordedUrls",
                  [] {
                    // The mode is switched before the URL is opened because the reading counts
                    // recorded URLs.
                    UrlOpener::SetMode(UrlOpener::Mode::Record);
                    UrlOpener::OpenURL("https://example.invalid/page");
                  },
                  [] { return std::to_string(UrlOpener::OpenedUrls().size()); }}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

}  // namespace
