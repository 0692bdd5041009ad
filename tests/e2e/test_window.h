#pragma once
// Opens a GL window for the e2e tests: the display's own driver first (Xvfb, a desktop), then
// SDL's offscreen EGL driver. `skipReason` says why neither worked; the test then skips.
//
// MARUDO_GL_PATH=es in the environment asks every such window for OpenGL ES 3.0 (the phone's
// API) instead of desktop OpenGL 3.3 core, so the same tests check both paths (CTest runs the
// look tests both ways). A context of the other kind is never taken for the one asked for.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/gfx/window/sdl_window.h"

namespace e2e {

inline bool GlesRequested() {
  const char* path = std::getenv("MARUDO_GL_PATH");
  return path != nullptr && std::string_view(path) == "es";
}

inline std::unique_ptr<engine::SdlWindow> OpenTestWindow(engine::SdlWindowSettings settings, std::string& skipReason) {
  settings.gles = settings.gles || GlesRequested();
  const std::string wanted = settings.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  engine::SdlWindow::OpenResult opened = engine::SdlWindow::Open(settings);
  if (opened) return std::move(opened.window);
  settings.videoDriver = "offscreen";
  engine::SdlWindow::OpenResult offscreen = engine::SdlWindow::Open(settings);
  if (offscreen) return std::move(offscreen.window);
  skipReason = "no " + wanted + " context could be created, neither with the video driver the environment chooses (" +
               opened.error + ") nor with SDL's offscreen EGL driver (" + offscreen.error +
               "); install Mesa's EGL (libegl-mesa0, libgl1-mesa-dri) or run under xvfb-run -a";
  return nullptr;
}

}  // namespace e2e
