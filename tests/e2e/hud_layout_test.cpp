// The screens' layout at the window sizes players have: a landscape desktop window, phones of
// several shapes and a tablet, and a window resized while the game runs. On the start screen,
// in the red-light round and on the clear and fail screens, every element shown (coin
// counter, settings button, booster button, start hint, light banner, banner strip, the
// screens' titles and buttons) lies inside the screen and overlaps no other. Each screen is
// also written as a PNG beside the test program, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect.h"
#include "engine/core/scene.h"
#include "engine/gfx/window/sdl_window.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/platform/application.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/bot/bot.h"
#include "game/common/scene_name.h"
#include "game/flow/game_manager.h"
#include "game/ui/widgets/simple_anim.h"
#include "plugins/privacy/privacy_popup.h"
#include "tests/e2e/game_launch.h"
#include "tests/e2e/test_window.h"
#include "tests/support/log_capture.h"

namespace {

using marudo::SceneName;

// One thing a player sees as one piece: the union of the rectangles of its parts shown.
struct Piece {
  std::string label;
  std::vector<std::string> parts;  // object names; "name*" takes every name starting so
};

bool NameMatches(const std::string& name, const std::string& part) {
  if (!part.empty() && part.back() == '*') return name.rfind(part.substr(0, part.size() - 1), 0) == 0;
  return name == part;
}

const std::vector<Piece>& Pieces() {
  static const std::vector<Piece> pieces = {
      {"coin counter", {"MoneyDisplay"}},
      {"settings button", {"SettingOnBtn"}},
      {"stage progress", {"ProgressBarSet"}},
      {"booster button", {"Panel_BoosterRV"}},
      {"start hint", {"TapHand", "TapToStartLabel"}},
      {"tutorial hint", {"Hint : *"}},
      {"light banner", {"LightTxtProgress"}},
      {"banner strip", {"AdmobPanel"}},
      {"clear title", {"ClearTitle"}},
      {"clear reward", {"Reward"}},
      {"next button", {"NextBtn"}},
      {"fail title", {"FailTitle"}},
      {"fail countdown", {"FailGauge"}},
      {"skip button", {"SkipBtn"}},
      {"no-thanks button", {"NoThanksBtn"}},
  };
  return pieces;
}

// Active, unfolded and not faded out by its own show animation or any above it.
bool Shown(const engine::RectTransform& rect) {
  if (!rect.gameObject().activeInHierarchy()) return false;
  for (const engine::Transform* at = &rect; at != nullptr; at = at->parent()) {
    // Screens fold their pieces away by scale or hide them by their show animation; the
    // canvas's own scale is the screen's and says nothing about being shown.
    const auto* anim = at->gameObject().GetComponent<marudo::SimpleAnim>();
    if (anim == nullptr) continue;
    if (!anim->isOn && !anim->isAnimChanging) return false;
    if (at->localScale().x < 0.01f || at->localScale().y < 0.01f) return false;
  }
  const engine::Rect screen = rect.GetScreenRect();
  return screen.width >= 1.0f && screen.height >= 1.0f;
}

struct Placed {
  std::string label;
  engine::Rect rect;
};

std::vector<Placed> ShownPieces(engine::Scene& scene) {
  const std::vector<engine::RectTransform*> rects = scene.FindObjectsOfType<engine::RectTransform>(true);
  std::vector<Placed> placed;
  for (const Piece& piece : Pieces()) {
    std::optional<engine::Rect> united;
    for (const std::string& part : piece.parts) {
      for (const engine::RectTransform* rect : rects) {
        if (!NameMatches(rect->gameObject().name(), part) || !Shown(*rect)) continue;
        const engine::Rect r = rect->GetScreenRect();
        if (!united) {
          united = r;
          continue;
        }
        const float xMin = std::min(united->xMin(), r.xMin());
        const float yMin = std::min(united->yMin(), r.yMin());
        united = engine::Rect(xMin, yMin, std::max(united->xMax(), r.xMax()) - xMin,
                              std::max(united->yMax(), r.yMax()) - yMin);
      }
    }
    if (united) placed.push_back({piece.label, *united});
  }
  return placed;
}

std::string Describe(const Placed& piece) {
  std::ostringstream out;
  out << piece.label << " [" << piece.rect.xMin() << ", " << piece.rect.yMin() << " .. " << piece.rect.xMax() << ", "
      << piece.rect.yMax() << "]";
  return out.str();
}

// The faults of one screen's layout, one line each; empty when it is sound.
std::vector<std::string> LayoutFaults(const std::vector<Placed>& pieces, int width, int height) {
  constexpr float kSlack = 1.0f;  // pixels of rounding
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const engine::Rect& r = pieces[i].rect;
    if (r.xMin() < -kSlack || r.yMin() < -kSlack || r.xMax() > width + kSlack || r.yMax() > height + kSlack) {
      faults.push_back(Describe(pieces[i]) + " leaves the " + std::to_string(width) + " x " + std::to_string(height) +
                       " screen");
    }
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      const engine::Rect& o = pieces[j].rect;
      const float overlapX = std::min(r.xMax(), o.xMax()) - std::max(r.xMin(), o.xMin());
      const float overlapY = std::min(r.yMax(), o.yMax()) - std::max(r.yMin(), o.yMin());
      if (overlapX > kSlack && overlapY > kSlack) faults.push_back(Describe(pieces[i]) + " overlaps " + Describe(pieces[j]));
    }
  }
  return faults;
}

bool Has(const std::vector<Placed>& pieces, const std::string& label) {
  return std::any_of(pieces.begin(), pieces.end(), [&](const Placed& p) { return p.label == label; });
}

struct ScreenSize {
  std::string name;
  int width;
  int height;
};

void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width << " x " << size.height; }

class HudLayoutTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  HudLayoutTest() {
    // The popup is not part of the HUD; the bot's way past it.
    plugins::PrivacyPopup::Shared()->SetAutoAcceptFrames(0);
  }
  ~HudLayoutTest() override {
    plugins::PrivacyPopup::Shared()->SetAutoAcceptFrames(std::nullopt);
    engine::NativePlugins::Clear();
    engine::Application::Configure({});
  }

  std::unique_ptr<engine::SdlWindow> OpenWindow(int width, int height, std::string& skipReason) {
    engine::SdlWindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.title = "hud layout e2e test";
    std::unique_ptr<engine::SdlWindow> window = e2e::OpenTestWindow(settings, skipReason);
    if (window) window->PumpEvents();
    return window;
  }

  // Checks the screen as it is now and writes its picture.
  void CheckScreen(e2e::GameLaunch& launch, const std::string& name, const std::vector<std::string>& expected) {
    SCOPED_TRACE(name);
    // Two frames first: the fresh backend's first frame uploads everything.
    launch.SetDrawing(true);
    launch.Frames(2);
    const engine::Rgba8Image picture = launch.FrameAndReadBack();
    launch.SetDrawing(false);
    const std::filesystem::path png = std::filesystem::current_path() / ("hud_layout_" + name + ".png");
    picture.SavePng(png.string());
    std::printf("hud layout screenshot: %s\n", png.c_str());
    EXPECT_EQ(picture.width, engine::Screen::width());
    EXPECT_EQ(picture.height, engine::Screen::height());

    const std::vector<Placed> pieces = ShownPieces(launch.host().scene());
    for (const std::string& label : expected) EXPECT_TRUE(Has(pieces, label)) << label << " is shown";
    for (const std::string& fault : LayoutFaults(pieces, engine::Screen::width(), engine::Screen::height())) {
      ADD_FAILURE() << fault;
    }
  }

  // Played as a player would: the start screen, the red-light round with its banner and hint
  // up, running through a red light to the fail screen, then the bot retrying and clearing
  // the round to the clear screen.
  void CheckEveryScreen(e2e::GameLaunch& launch, const std::string& size) {
    ASSERT_TRUE(launch.RunUntil([&] { return launch.InScene(SceneName::TapToStart); }, 900));
    launch.Frames(90);
    CheckScreen(launch, size + "_start", {"coin counter", "settings button", "booster button", "start hint"});

    launch.Tap(kFreeSpot());
    ASSERT_TRUE(launch.RunUntil([&] { return launch.InScene(SceneName::InGame_Mugungwha); }, 300));
    launch.Frames(120);
    CheckScreen(launch, size + "_red_light", {"coin counter", "light banner", "tutorial hint"});

    launch.host().scriptedInput().Press(kFreeSpot());
    ASSERT_TRUE(launch.RunUntil([&] { return launch.InScene(SceneName::Fail); }, 60 * 60)) << "running on red is shot";
    launch.host().scriptedInput().Release();
    launch.Frames(90);
    CheckScreen(launch, size + "_fail", {"fail title", "skip button", "no-thanks button"});

    marudo::Bot& bot = marudo::Bot::Attach(launch.host().scene(), launch.host().scriptedInput(), 3);
    bot.SetPrintResults(false);
    ASSERT_TRUE(launch.RunUntil([&] { return launch.InScene(SceneName::LevelClear); }, 60 * 240)) << "the bot clears";
    // Left on the clear screen: the bot would press next.
    bot.SetEnabled(false);
    launch.Frames(90);
    CheckScreen(launch, size + "_clear", {"clear title", "clear reward", "next button"});
  }

  // Over the play field, clear of the start screen's buttons, at any size.
  static engine::Vector2 kFreeSpot() {
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.55f};
  }

  testsupport::LogCapture log_;
};

TEST_P(HudLayoutTest, EveryScreenFitsAndNothingOverlaps) {
  const ScreenSize& size = GetParam();
  std::string skipReason;
  std::unique_ptr<engine::SdlWindow> window = OpenWindow(size.width, size.height, skipReason);
  if (!window) GTEST_SKIP() << skipReason;
  ASSERT_EQ(window->drawableWidth(), size.width);
  ASSERT_EQ(window->drawableHeight(), size.height);
  e2e::ScratchFolder folder("hud-" + size.name);
  e2e::GameLaunch launch(folder.path(), window.get());
  launch.SetDrawing(false);
  ASSERT_EQ(engine::Screen::width(), size.width) << "the screen has the window's size before the game is built";
  CheckEveryScreen(launch, size.name);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HudLayoutTest,
    ::testing::Values(ScreenSize{"Landscape1000x700", 1000, 700}, ScreenSize{"Phone720x1280", 720, 1280},
                      ScreenSize{"Phone1080x2400", 1080, 2400}, ScreenSize{"Phone1170x2532", 1170, 2532},
                      ScreenSize{"Tablet1536x2048", 1536, 2048}),
    [](const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.name; });

class HudLayoutResizeTest : public HudLayoutTest {};

// SDL's offscreen driver keeps the surface it was opened with, so a resize shows only with a
// display: CTest runs this one under xvfb-run as well.
TEST_F(HudLayoutResizeTest, AWindowResizedFromLandscapeToPortraitIsLaidOutForItsNewSize) {
  std::string skipReason;
  std::unique_ptr<engine::SdlWindow> window = OpenWindow(1000, 700, skipReason);
  if (!window) GTEST_SKIP() << skipReason;
  if (window->videoDriver() == "offscreen") {
    GTEST_SKIP() << "the offscreen driver cannot resize its surface; run under xvfb-run -a";
  }
  e2e::ScratchFolder folder("hud-resize");
  e2e::GameLaunch launch(folder.path(), window.get());
  launch.SetDrawing(false);
  ASSERT_TRUE(launch.RunUntil([&] { return launch.InScene(SceneName::TapToStart); }, 900));
  launch.Frames(30);
  CheckScreen(launch, "Resize1000x700_start", {"booster button", "start hint"});

  SDL_SetWindowSize(window->sdlWindow(), 900, 1000);
  ASSERT_TRUE(launch.RunUntil([&] { return engine::Screen::width() == 900 && engine::Screen::height() == 1000; }, 120))
      << "the screen follows the window: " << engine::Screen::width() << " x " << engine::Screen::height();
  launch.Frames(30);
  CheckEveryScreen(launch, "Resized900x1000");
}

}  // namespace
