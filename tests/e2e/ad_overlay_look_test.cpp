/*
 * Draws the ad overlay in a real GL window over a plain white camera background and judges its
 * layout from the pixels read back. The fixture joins the window, a render system and a test
 * world; each test opens one overlay in the world's scene, lets Draw run the frames, and probes
 * chosen points. A white pixel means nothing covers the screen there. Where no window can be
 * opened, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/gl/gl_render_backend.h"
#include "engine/gfx/render_system.h"
#include "engine/gfx/window/rgba8_image.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "plugins/mediation/max_ad_overlay.h"
#include "tests/e2e/test_window.h"
#include "tests/support/test_world.h"

namespace {

using plugins::MaxAdOverlay;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

class AdOverlayLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SdlWindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.title = "ad overlay look test";
    std::string skipReason;
    window_ = e2e::OpenTestWindow(settings, skipReason);
    if (!window_) GTEST_SKIP() << skipReason;
    window_->PumpEvents();
    // The drawable size in pixels can differ from the window size asked for, so the screen follows
    // the former.
    engine::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    rendering_ = std::make_unique<engine::RenderSystem>(std::make_unique<engine::GlRenderBackend>(window_->gl()));
    world_.loop().AddSystem(rendering_.get());
    engine::Camera& camera = world_.scene().CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  }
  // The loop was given a raw pointer, so the system leaves it before being destroyed, and the
  // window goes last because the backend uses its GL. After a skip rendering_ is null.
  void TearDown() override {
    if (rendering_) world_.loop().RemoveSystem(rendering_.get());
    rendering_.reset();
    window_.reset();
  }
  engine::Rgba8Image Draw() {
    world_.Frames(2);
    return window_->ReadPixels();
  }
  static bool IsWhite(engine::Color32 c) { return c.r > 245 && c.g > 245 && c.b > 245; }

  testsupport::TestWorld world_;
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::RenderSystem> rendering_;
};

TEST_F(AdOverlayLookTest, TheBannerFillsTheBottomStripAndLeavesTheRestOfTheScreen) {
  MaxAdOverlay::Open(world_.scene(), {.kind = MaxAdOverlay::Kind::Banner, .network = "AppLovin"}, {});
  const engine::Rgba8Image image = Draw();
  // Scales the banner from reference units to image pixels; the cast drops the fraction, and the
  // probes keep three rows off the edge.
  const int stripRows = static_cast<int>(MaxAdOverlay::kBannerHeight * image.width / MaxAdOverlay::kReferenceWidth);
  EXPECT_FALSE(IsWhite(image.At(4, image.height - 2))) << "inside the strip";
  EXPECT_FALSE(IsWhite(image.At(image.width - 4, image.height - stripRows + 3)));
  EXPECT_TRUE(IsWhite(image.At(4, image.height - stripRows - 3))) << "just above it";
  EXPECT_TRUE(IsWhite(image.At(image.width / 2, image.height / 2)));
}

TEST_F(AdOverlayLookTest, AnInterstitialCoversTheWholeScreenWithItsShadeAndCard) {
  MaxAdOverlay::Open(world_.scene(),
                     {.kind = MaxAdOverlay::Kind::Interstitial, .network = "AppLovin", .placement = "default"}, {});
  const engine::Rgba8Image image = Draw();
  const engine::Color32 corner = image.At(2, 2);
  // The white screen behind shows through the shade only faintly.
  EXPECT_LT(corner.r, 80);
  EXPECT_LT(corner.g, 80);
  EXPECT_LT(corner.b, 80);
  EXPECT_FALSE(IsWhite(image.At(image.width / 2, image.height / 2))) << "the card's picture";
  // Rows count from the top: in a 640-row image this is row 560.
  EXPECT_GT(image.At(image.width / 2, image.height - image.height / 8).r, 200) << "the card below the picture";
}

}  // namespace
