#pragma once
// The OpenGL entry points the renderer uses, loaded from the context's own driver
// (SDL_GL_GetProcAddress) rather than linked: the same table works for a GLX window under X11
// and for an EGL surface of SDL's offscreen driver, whichever library provides them.
//
// Every entry is in both OpenGL 3.3 core and OpenGL ES 3.0, so one renderer runs on a desktop
// and on a phone. A call that only one of them has (glDrawBuffer, glClearDepth,
// glDrawElementsBaseVertex, ...) stays out of this table; where ES 3.0 has an equivalent
// (glDrawBuffers, glClearDepthf) that one is used on both.
//
// Calls read like GL without the prefix: `gl.BindBuffer(GL_ARRAY_BUFFER, vbo)`. A function the
// renderer needs and this table lacks is one line in MARUDO_GL_FUNCTIONS (gl_function_list.h).
// The table is valid while the context it was loaded for lives, on the thread where that
// context is current.
#include <string>

#include <GL/glcorearb.h>

#include "engine/gfx/gl/gl_function_list.h"

namespace engine {

struct GlApi {
#define MARUDO_GL_MEMBER(UPPER, Name) PFNGL##UPPER##PROC Name = nullptr;
  MARUDO_GL_FUNCTIONS(MARUDO_GL_MEMBER)
#undef MARUDO_GL_MEMBER

  // Resolves every entry point through `resolve` (given names such as "glClear"). Returns the
  // names that did not resolve, comma-separated; empty when the table is complete. Entries that
  // failed stay null.
  using Resolver = void* (*)(const char* name);
  std::string Load(Resolver resolve);

  // True for an OpenGL ES context (its version string starts with "OpenGL ES"), known once
  // Load has run. Shaders are compiled as GLSL ES 3.00 then.
  bool es = false;
};

}  // namespace engine
