// A real window with a real GL context: the smoke scene is drawn, read back and checked pixel
// by pixel, and SDL events travel through the window's pump into the engine's input. Runs with
// SDL's offscreen driver when there is no display (CI) and as an X window under Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <stb/stb_image.h>

#include "engine/gfx/window/sdl_input_source.h"
#include "engine/gfx/window/sdl_window.h"
#include "engine/input/input_system.h"
#include "tests/e2e/test_window.h"
#include "tests/support/gl_smoke_scene.h"

namespace {

using engine::Color32;
using engine::Rgba8Image;
using engine::SdlWindow;

constexpr int kWidth = 96;
constexpr int kHeight = 160;

bool Near(Color32 a, Color32 b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 && a.a == b.a;
}

class WindowSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SdlWindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.title = "window smoke test";
    std::string skipReason;
    window_ = e2e::OpenTestWindow(settings, skipReason);
    if (!window_) GTEST_SKIP() << skipReason;
    window_->PumpEvents();
  }

  std::unique_ptr<SdlWindow> window_;
};

TEST_F(WindowSmokeTest, OpensTheRequestedContextKindOfTheRequestedSize) {
  GLint major = 0;
  GLint minor = 0;
  window_->gl().GetIntegerv(GL_MAJOR_VERSION, &major);
  window_->gl().GetIntegerv(GL_MINOR_VERSION, &minor);
  if (e2e::GlesRequested()) {
    EXPECT_TRUE(window_->gl().es) << window_->glVersion();
    EXPECT_EQ(window_->glVersion().rfind("OpenGL ES ", 0), 0u) << window_->glVersion();
    EXPECT_GE(major * 10 + minor, 30) << window_->glVersion();
  } else {
    GLint profile = 0;
    window_->gl().GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_FALSE(window_->gl().es) << window_->glVersion();
    EXPECT_GE(major * 10 + minor, 33) << window_->glVersion();
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT) << window_->glVersion();
  }
  EXPECT_EQ(window_->windowWidth(), kWidth);
  EXPECT_EQ(window_->windowHeight(), kHeight);
  // High-DPI displays have more pixels than points, never fewer.
  EXPECT_GE(window_->drawableWidth(), kWidth);
  EXPECT_GE(window_->drawableHeight(), kHeight);
}

TEST_F(WindowSmokeTest, SmokeQuadIsReadBackExactlyWhereItWasDrawnTopRowFirst) {
  testsupport::GlSmokeScene scene(window_->gl());
  // Upper-left part of the frame, so a readback that forgot GL's bottom-up rows fails.
  scene.quadRect = engine::Rect(0.125f, 0.5f, 0.25f, 0.375f);
  scene.Draw(window_->drawableWidth(), window_->drawableHeight());
  const Rgba8Image image = window_->ReadPixels();
  ASSERT_EQ(window_->gl().GetError(), static_cast<GLenum>(GL_NO_ERROR));
  ASSERT_EQ(image.width, window_->drawableWidth());
  ASSERT_EQ(image.height, window_->drawableHeight());
  ASSERT_EQ(image.pixels.size(), std::size_t(image.width) * std::size_t(image.height) * 4);

  const Color32 quad(scene.quadColor);
  const Color32 clear(scene.clearColor);
  // The rectangle's edges fall on pixel boundaries, so coverage is exact.
  const int left = image.width / 8;
  const int right = image.width * 3 / 8;
  const int top = image.height / 8;  // rows from the top
  const int bottom = image.height / 2;
  int wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool inside = x >= left && x < right && y >= top && y < bottom;
      const Color32 expected = inside ? quad : clear;
      if (!Near(image.At(x, y), expected)) {
        if (++wrong <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << image.At(x, y) << ", expected " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "driver " << window_->videoDriver() << ", " << window_->glRenderer();
}

TEST_F(WindowSmokeTest, ReadbackAfterAResizeCoversTheWholeDrawable) {
  SDL_SetWindowSize(window_->sdlWindow(), 120, 100);
  // An X server applies the size asynchronously; the pump picks it up.
  for (int attempt = 0; attempt < 100 && window_->windowWidth() != 120; ++attempt) {
    SDL_Delay(10);
    window_->PumpEvents();
  }
  ASSERT_EQ(window_->windowWidth(), 120);
  ASSERT_EQ(window_->windowHeight(), 100);
  if (window_->videoDriver() != "offscreen") {
    EXPECT_GE(window_->drawableWidth(), 120);
    EXPECT_GE(window_->drawableHeight(), 100);
  }
  // The surface takes its new size at a swap, as it does between two frames of the loop.
  window_->SwapBuffers();
  testsupport::GlSmokeScene scene(window_->gl());
  scene.quadRect = engine::Rect(0.5f, 0.0f, 0.5f, 0.5f);
  scene.Draw(window_->drawableWidth(), window_->drawableHeight());
  const Rgba8Image image = window_->ReadPixels();
  ASSERT_EQ(image.width, window_->drawableWidth());
  ASSERT_EQ(image.height, window_->drawableHeight());
  EXPECT_TRUE(Near(image.At(image.width - 1, image.height - 1), Color32(scene.quadColor)));
  EXPECT_TRUE(Near(image.At(0, 0), Color32(scene.clearColor)));
}

TEST_F(WindowSmokeTest, ScreenshotPngHoldsTheFrameAsReadBack) {
  testsupport::GlSmokeScene scene(window_->gl());
  scene.quadRect = engine::Rect(0.0f, 0.75f, 0.5f, 0.25f);
  scene.Draw(window_->drawableWidth(), window_->drawableHeight());
  const Rgba8Image frame = window_->ReadPixels();

  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("marudo-window-smoke-" + std::to_string(::getpid()) + ".png");
  window_->SavePng(path.string());
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* loaded = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  std::filesystem::remove(path);
  ASSERT_NE(loaded, nullptr) << stbi_failure_reason();
  const std::vector<std::uint8_t> pixels(loaded, loaded + std::size_t(width) * std::size_t(height) * 4);
  stbi_image_free(loaded);
  EXPECT_EQ(width, frame.width);
  EXPECT_EQ(height, frame.height);
  EXPECT_TRUE(pixels == frame.pixels);
  // The first row of the file is the top of the frame, where the quad is.
  EXPECT_TRUE(Near(Color32(pixels[0], pixels[1], pixels[2], pixels[3]), Color32(scene.quadColor)));
}

TEST_F(WindowSmokeTest, ScreenshotToAMissingFolderThrowsNamingThePath) {
  EXPECT_THROW(
      {
        try {
          window_->SavePng("/nonexistent-folder-for-marudo/shot.png");
        } catch (const std::runtime_error& error) {
          EXPECT_NE(std::string(error.what()).find("/nonexistent-folder-for-marudo/shot.png"), std::string::npos);
          throw;
        }
      },
      std::runtime_error);
}

TEST_F(WindowSmokeTest, PumpedMouseEventsBecomeATouchAndQuitClosesTheWindow) {
  engine::SdlInputSource source(*window_);
  engine::InputSystem input;
  input.AddSource(&source);

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = SDL_GetWindowID(window_->sdlWindow());
  press.button.which = 0;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.x = 10;
  press.button.y = 20;
  ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
  // Mouse events SDL makes up from a touch must not press a second time.
  SDL_Event synthetic = press;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.button = SDL_BUTTON_RIGHT;
  ASSERT_EQ(SDL_PushEvent(&synthetic), 1) << SDL_GetError();

  EXPECT_FALSE(window_->PumpEvents());
  input.BeginFrame(1);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButton(1));
  const engine::WindowMetrics& metrics = window_->metrics();
  EXPECT_FLOAT_EQ(input.touches()[0].position.x, 10.5f * metrics.scaleX());
  EXPECT_FLOAT_EQ(input.touches()[0].position.y, (kHeight - 20 - 0.5f) * metrics.scaleY());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  EXPECT_TRUE(window_->PumpEvents());
  EXPECT_TRUE(window_->PumpEvents()) << "a close request stays";
  input.RemoveSource(&source);
}

}  // namespace
