/*
 * Opens an SDL window with an OpenGL context, pumps its events and reads its frames back. Opening
 * runs in a fixed order: video driver, attributes, window, context, GL functions, version check,
 * since each step needs the ones before it. A step that fails returns its reason as text, and the
 * destructor releases whatever had been made by then. Later, PumpEvents keeps the metrics current,
 * and ReadPixels takes its image size from them.
 */
#include "engine/gfx/window/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/gfx/window/window_fit.h"

namespace engine {
namespace {

// A variable that is set but empty counts as not set.
bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// Chooses the video driver through SDL's hint so that a later Open sees a fresh choice.
void ChooseVideoDriver(const SdlWindowSettings& settings) {
  if (!settings.videoDriver.empty()) {
    // Override priority is what lets this setting win over the SDL_VIDEODRIVER environment
    // variable.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, settings.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    return;
  }
  // Drops the hint an earlier Open may have left, which would otherwise decide this one too.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!HasEnv("SDL_VIDEODRIVER") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
}

std::string GlString(const GlApi& gl, GLenum name) {
  // glGetString returns null on an error, which a std::string cannot be built from.
  const GLubyte* text = gl.GetString(name);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

SdlWindow::OpenResult SdlWindow::Open(const SdlWindowSettings& settings) {
  // The constructor is private, so make_unique cannot be used here. On failure this pointer
  // destroys the half-opened window on return.
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  std::string error = window->OpenWith(settings);
  if (!error.empty()) return OpenResult{nullptr, "SdlWindow: " + std::move(error)};
  return OpenResult{std::move(window), {}};
}

std::string SdlWindow::OpenWith(const SdlWindowSettings& settings) {
  if (settings.width <= 0 || settings.height <= 0) {
    return "window size " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
           " is not positive";
  }
  ChooseVideoDriver(settings);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return std::string("SDL could not start its video driver (") + SDL_GetError() +
           "); set DISPLAY for an X server or SDL_VIDEODRIVER=offscreen to render without one";
  }
  // Set only after SDL has started, so the destructor does not quit a subsystem this window never
  // began.
  videoInitialized_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  videoDriver_ = driver != nullptr ? driver : "";
  const std::string where = " (video driver " + videoDriver_ + ")";

  // SDL keeps these attributes between windows, so values from an earlier Open, such as an ES
  // profile, would carry over. They must be set before the window is created, because its pixel
  // format depends on them.
  SDL_GL_ResetAttributes();
  const char* const wantedContext = settings.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  if (settings.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Depth for the 3D scene, stencil for UI masks.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return std::string("could not create the window: ") + SDL_GetError() + where;
  windowId_ = SDL_GetWindowID(window_);
  // Comes before RefreshMetrics so that the first metrics already hold the fitted size.
  if (settings.fitToDisplay && videoDriver_ != "offscreen") FitToDisplay();

  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    return std::string("could not create an ") + wantedContext + " context: " + SDL_GetError() + where;
  }
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    return std::string("could not make the OpenGL context current: ") + SDL_GetError() + where;
  }
  // Not every driver can turn vsync off (the offscreen one has none); pacing works either way.
  SDL_GL_SetSwapInterval(0);

  // Needs the context to be current, as function addresses may depend on it.
  const std::string missing = gl_.Load(&SDL_GL_GetProcAddress);
  if (!missing.empty()) return "the OpenGL driver lacks " + missing + where;
  GLint major = 0;
  GLint minor = 0;
  gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl_.GetIntegerv(GL_MINOR_VERSION, &minor);
  glVersion_ = GlString(gl_, GL_VERSION);
  glRenderer_ = GlString(gl_, GL_RENDERER);
  // A driver may hand out another context than the one requested, so the result is checked.
  // Version 3.2 gives 32 and is refused for desktop, while 4.1 gives 41 and passes. A mismatch
  // between ES and desktop is refused whatever the version.
  if (settings.gles != gl_.es || major * 10 + minor < (settings.gles ? 30 : 33)) {
    return "the OpenGL context is version " + glVersion_ + ", " + wantedContext + " is needed" + where;
  }
  RefreshMetrics();
  return {};
}

// Best effort: when the display or its usable bounds are unknown, the window keeps its requested
// size and opening goes on.
void SdlWindow::FitToDisplay() {
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect usable{};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  // The frame is known only once the window exists (0 where the window manager does not say).
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  WindowSize wanted;
  SDL_GetWindowSize(window_, &wanted.width, &wanted.height);
  // The fitted size is that of the content, so the frame is taken off first. A usable area of 1920
  // x 1040 with a 30 point title bar and 2 point borders on the other sides leaves 1916 x 1008.
  const WindowSize fitted =
      FitWindowToArea(wanted, {usable.w - left - right, usable.h - top - bottom});
  if (fitted == wanted) return;
  SDL_SetWindowSize(window_, fitted.width, fitted.height);
  // The window was centred for its old size, so it is centred again, on the same display.
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// Releases in reverse order of creation: the context belongs to the window, and the window to the
// video subsystem. The checks cover an Open that stopped halfway.
SdlWindow::~SdlWindow() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoInitialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::RefreshMetrics() {
  SDL_GetWindowSize(window_, &metrics_.windowWidth, &metrics_.windowHeight);
  // SDL's offscreen driver makes its EGL surface once, at the size the window was created
  // with, and reports the window's later sizes as drawable sizes all the same.
  if (videoDriver_ == "offscreen" && metrics_.drawableWidth > 0) return;
  SDL_GL_GetDrawableSize(window_, &metrics_.drawableWidth, &metrics_.drawableHeight);
}

// Drains SDL's whole queue without waiting for new events.
bool SdlWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      closeRequested_ = true;
    } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == windowId_) {
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      // Not only resizes: moving to a display of another density changes the drawable alone.
      RefreshMetrics();
    }
    // Runs for quit and close events too, and for events of other windows, which leave the metrics
    // alone.
    listeners_.Invoke(event, metrics_);
  }
  return closeRequested_;
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

Rgba8Image SdlWindow::ReadPixels() const {
  Rgba8Image image;
  image.width = metrics_.drawableWidth;
  image.height = metrics_.drawableHeight;
  // A drawable without area gives an image with no pixels, and GL is not touched.
  if (image.empty()) return image;
  const std::size_t rowBytes = std::size_t(image.width) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * std::size_t(image.height));

  GLint boundRead = 0;
  GLint packAlignment = 4;
  gl_.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundRead);
  gl_.GetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows must arrive without padding to match rowBytes. Under an alignment of 8, a row 3 pixels
  // wide would take 16 bytes instead of 12.
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // Puts back the packing and read binding saved above, so a read in mid-frame does not disturb
  // later GL work.
  gl_.PixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(boundRead));

  // GL's row 0 is the bottom of the frame.
  image.pixels.resize(bottomUp.size());
  for (int row = 0; row < image.height; ++row) {
    // With a height of 3, output row 0 copies GL row 2 and output row 2 copies GL row 0.
    const std::uint8_t* source = bottomUp.data() + std::size_t(image.height - 1 - row) * rowBytes;
    std::copy(source, source + rowBytes, image.pixels.data() + std::size_t(row) * rowBytes);
  }
  return image;
}

// An empty read-back throws as well, since Rgba8Image::SavePng refuses an image without area.
void SdlWindow::SavePng(const std::string& path) const { ReadPixels().SavePng(path); }

}  // namespace engine
