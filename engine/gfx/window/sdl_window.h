#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (or OpenGL ES 3.0, the phone's
// API, when asked), resizable, high-DPI aware, vsync off (frames are paced by PaceTo instead).
//
// With no display (neither DISPLAY nor WAYLAND_DISPLAY set, and no SDL_VIDEODRIVER chosen)
// the window is created by SDL's offscreen driver: it renders through EGL with no X server and
// nothing appears on screen, but every frame can be read back. A window or context that cannot
// be made is reported by Open as text, so the caller can fall back to the headless backend.
//
// One window at a time; everything here belongs to the main thread (the GL context is current
// there from Open on).
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/event.h"
#include "engine/gfx/gl/gl_api.h"
#include "engine/gfx/window/frame_pacer.h"
#include "engine/gfx/window/rgba8_image.h"
#include "engine/gfx/window/window_metrics.h"

namespace engine {

struct SdlWindowSettings {
  int width = 621;  // window points; the default is a half-size portrait phone
  int height = 1344;
  std::string title = "Marudo3D";
  // An SDL video driver name ("x11", "wayland", "offscreen") that overrides the choice above
  // and the SDL_VIDEODRIVER variable; empty chooses as described.
  std::string videoDriver{};
  // An OpenGL ES 3.0 context instead of desktop 3.3 core.
  bool gles = false;
  // Shrinks the size, keeping its proportions, to what the display's usable area holds with
  // the window's frame (a default size; a size the user asked for is kept). Not under the
  // offscreen driver, whose "display" is no screen anyone sees.
  bool fitToDisplay = false;
};

class SdlWindow {
 public:
  struct OpenResult {
    std::unique_ptr<SdlWindow> window;  // null on failure
    std::string error;                  // why, when window is null
    explicit operator bool() const { return window != nullptr; }
  };
  using EventListener = std::function<void(const SDL_Event&, const WindowMetrics&)>;

  static OpenResult Open(const SdlWindowSettings& settings = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Handles every pending SDL event: resizes update metrics() before later events are passed
  // on, then each event goes to the listeners. Returns true once the window has been asked
  // to close (its close button, or the process being told to quit), and stays true.
  bool PumpEvents();
  bool closeRequested() const { return closeRequested_; }

  // Listeners see every event with the metrics in force when it happened. A listener may
  // add or remove listeners while being called.
  Subscription AddEventListener(EventListener listener) { return listeners_.Add(std::move(listener)); }
  void RemoveEventListener(Subscription subscription) { listeners_.Remove(subscription); }

  void SwapBuffers();
  // Sleeps what is left of the frame at targetFps (Application::targetFrameRate(); -1 or 0
  // do not wait). Call once per frame after SwapBuffers.
  void PaceTo(int targetFps) { pacer_.PaceTo(targetFps); }

  // The sizes seen by the last PumpEvents. After a resize the GL surface takes the new size
  // at the next SwapBuffers, so the frame drawn right after a resize may be cut off. Under the
  // offscreen driver the drawable keeps the size the window was opened with.
  const WindowMetrics& metrics() const { return metrics_; }
  int drawableWidth() const { return metrics_.drawableWidth; }
  int drawableHeight() const { return metrics_.drawableHeight; }
  int windowWidth() const { return metrics_.windowWidth; }
  int windowHeight() const { return metrics_.windowHeight; }

  // The default framebuffer as drawn so far this frame: call after drawing and before
  // SwapBuffers (after a swap its content is undefined on a real window). Whatever
  // framebuffer is bound for reading is restored.
  Rgba8Image ReadPixels() const;
  // ReadPixels written as a PNG; throws std::runtime_error when the file cannot be written.
  void SavePng(const std::string& path) const;

  const GlApi& gl() const { return gl_; }
  const std::string& videoDriver() const { return videoDriver_; }
  // As the context reports them, e.g. "4.5 (Core Profile) Mesa 22.3.6" and "llvmpipe (...)".
  const std::string& glVersion() const { return glVersion_; }
  const std::string& glRenderer() const { return glRenderer_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  SdlWindow() = default;
  // Fills everything or returns why it could not; the destructor cleans up a partial open.
  std::string OpenWith(const SdlWindowSettings& settings);
  void FitToDisplay();
  void RefreshMetrics();

  bool videoInitialized_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  Uint32 windowId_ = 0;
  GlApi gl_;
  WindowMetrics metrics_;
  FramePacer pacer_;
  Event<const SDL_Event&, const WindowMetrics&> listeners_;
  std::string videoDriver_;
  std::string glVersion_;
  std::string glRenderer_;
  bool closeRequested_ = false;
};

}  // namespace engine
