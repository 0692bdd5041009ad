// The desktop's house-ad web views drawn into a real window with the GL backend and read back:
// the banner strip along the bottom edge over the game, and a full-screen interstitial on its
// black shade with the close button in the top right corner. Runs with SDL's offscreen driver
// when there is no display (CI) and under Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/engine_host.h"
#include "engine/gfx/gl/gl_render_backend.h"
#include "engine/gfx/window/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/screen.h"
#include "engine/render/texture2d.h"
#include "plugins/crosspromotion/web_view_ad_view.h"
#include "plugins/crosspromotion/web_view_banner.h"
#include "plugins/crosspromotion/web_view_interstitial.h"
#include "tests/e2e/test_window.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Shows house ads in a running engine host and checks single pixels of the frame read back. SetUp
// opens the window, gives the host a GL backend and a grey camera, and writes the page and
// two-coloured picture that the ads load. Each test asks a shared ad object to show them, runs one
// frame, and then takes its picture through FrameAndReadBack. TearDown undoes this in an order
// that keeps the window's context alive until the backend is gone.
constexpr int kWidth = 621;
constexpr int kHeight = 1344;

const engine::Color32 kRed(255, 0, 0, 255);
const engine::Color32 kGreen(0, 255, 0, 255);
const engine::Color32 kBlack(0, 0, 0, 255);

// Sum of the channel differences, from 0 to 765, with alpha left out.
int Distance(engine::Color32 a, engine::Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class HouseAdWebViewsLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("marudo-house-ad-look-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    engine::SdlWindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.title = "house ad look test";
    std::string skipReason;
    window_ = e2e::OpenTestWindow(settings, skipReason);
    if (!window_) GTEST_SKIP() << skipReason;
    window_->PumpEvents();
    engine::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    host_ = std::make_unique<app::EngineHost>(app::EngineHostSettings{.fixedFrameSeconds = 1.0 / 60.0});
    host_->SetRenderBackend(std::make_unique<engine::GlRenderBackend>(window_->gl()));
    // The game's own picture behind the ads: a camera clearing to mid grey.
    auto& camera = host_->scene().CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);

    // Red over green, so a picture drawn upside down shows.
    engine::Texture2D picture(64, 32);
    for (int y = 0; y < 32; ++y) {
      // Texture rows count from the bottom, so y from 16 up is the upper half.
      for (int x = 0; x < 64; ++x) picture.SetPixel(x, y, y >= 16 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1));
    }
    const auto png = engine::ImageConversion::EncodeToPNG(picture);
    testsupport::WriteFile(folder_ / "picture.png", std::string(png.begin(), png.end()));
    testsupport::WriteFile(folder_ / "host.html", "<html></html>");
    // Maps the placeholder to the picture's path; with the folder /tmp/x this gives
    // {"$asset_path_0$": "/tmp/x/picture.png"}.
    content_ = R"({"$asset_path_0$": ")" + (folder_ / "picture.png").string() + R"("})";
  }

  void TearDown() override {
    // The banner object is shared by the whole process, so a banner left showing would carry over
    // into the next test.
    plugins::WebViewBanner::Shared()->Reset();
    // GoogleTest runs TearDown even after SetUp has skipped, when host_ is still null. The backend
    // draws through window_'s context, so it goes first, while window_ still exists.
    if (host_) host_->SetRenderBackend(nullptr);
    host_.reset();
    engine::Screen::Reset();
    // Takes the error instead of letting remove_all throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  engine::Rgba8Image FrameAndReadBack(const std::string& name) {
    host_->loop().RunFrame();
    window_->PumpEvents();
    // Read before the swap, because OpenGL leaves the back buffer undefined after one.
    engine::Rgba8Image image = window_->ReadPixels();
    window_->SwapBuffers();
    if (const char* keep = std::getenv("MARUDO_KEEP_SCREENSHOTS")) image.SavePng(std::string(keep) + "/" + name);
    return image;
  }

  std::string host() const { return (folder_ / "host.html").string(); }

  fs::path folder_;
  std::string content_;
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<app::EngineHost> host_;
};

TEST_F(HouseAdWebViewsLookTest, TheBannerIsAStripAlongTheBottomEdgeOverTheGame) {
  plugins::WebViewBanner::Shared()->ShowBanner("b1", host(), content_);
  host_->loop().RunFrame();
  const engine::Rgba8Image image = FrameAndReadBack("house-banner.png");
  ASSERT_EQ(image.width, kWidth);
  const int centre = kWidth / 2;
  // Picture rows count from the top, so kHeight - 10 is row 1334, close to the bottom edge.
  // Together with the next two checks this places the strip's top edge between rows 1224 and 1274.
  EXPECT_LT(Distance(image.At(centre, kHeight - 10), kGreen), 40) << "the picture's lower half at the very bottom";
  EXPECT_LT(Distance(image.At(centre, kHeight - 70), kRed), 40) << "its upper half above";
  // Half grey is 127.5 of 255, so each channel may come out as 127 or 128; the limit of 12 on the
  // sum leaves room for that.
  EXPECT_LT(Distance(image.At(centre, kHeight - 120), engine::Color32(128, 128, 128, 255)), 12)
      << "the game above the strip";
  EXPECT_LT(Distance(image.At(8, kHeight - 10), engine::Color32(128, 128, 128, 255)), 12)
      << "the strip is narrower than the window";
}

TEST_F(HouseAdWebViewsLookTest, AnInterstitialCoversTheGameWithThePictureAndACloseButton) {
  plugins::WebViewInterstitial::Shared()->ShowInterstitial("i1", host(), content_);
  host_->loop().RunFrame();
  // Stops the test here if nothing opened, since the last line calls through this pointer.
  ASSERT_NE(plugins::WebViewAdView::OpenFullScreen(), nullptr);
  const engine::Rgba8Image image = FrameAndReadBack("house-interstitial.png");
  const int centre = kWidth / 2;
  // Row 684, 12 rows below the window's middle. The samples at rows 614 and 754 fall in the red
  // upper and green lower half.
  const int middle = kHeight / 2 + 12;
  EXPECT_LT(Distance(image.At(centre, middle - 70), kRed), 40);
  EXPECT_LT(Distance(image.At(centre, middle + 70), kGreen), 40);
  EXPECT_LT(Distance(image.At(5, kHeight - 5), kBlack), 12) << "the shade hides the game";
  EXPECT_LT(Distance(image.At(centre, 300), kBlack), 12);
  // The button's face, beside its cross.
  const engine::Color32 button = image.At(kWidth - 14 - 8, 14 + 8);
  // The sum must lie between 40 and 200: a dark grey of 30 per channel gives 90 and passes, the
  // black shade gives 0, and the game's grey showing through would give about 384.
  EXPECT_GT(button.r + button.g + button.b, 40) << "lighter than the shade";
  EXPECT_LT(button.r + button.g + button.b, 200);
  // TearDown resets only the banner, so the interstitial is closed here.
  plugins::WebViewAdView::OpenFullScreen()->Close();
}

}  // namespace
