#pragma once
// Opens a GL window for the look tests: the display's own driver first (Xvfb, a desktop), then
// SDL's offscreen EGL driver. `skipReason` says why neither worked; the test then skips.
#include <memory>
#include <string>

#include "engine/gfx/window/sdl_window.h"

namespace e2e {

inline std::unique_ptr<engine::SdlWindow> OpenTestWindow(engine::SdlWindowSettings settings, std::string& skipReason) {
  engine::SdlWindow::OpenResult opened = engine::SdlWindow::Open(settings);
  if (opened) return std::move(opened.window);
  settings.videoDriver = "offscreen";
  engine::SdlWindow::OpenResult offscreen = engine::SdlWindow::Open(settings);
  if (offscreen) return std::move(offscreen.window);
  skipReason = "no OpenGL 3.3 context could be created, neither with the video driver the environment chooses (" +
               opened.error + ") nor with SDL's offscreen EGL driver (" + offscreen.error +
               "); install Mesa's EGL (libegl-mesa0, libgl1-mesa-dri) or run under xvfb-run -a";
  return nullptr;
}

}  // namespace e2e
