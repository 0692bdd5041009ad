// A build check, not a test: every entry point of the renderer's GL table exists in OpenGL ES
// 3.0 with the same signature, checked against the ES 3.0 header itself. A desktop-only call
// (glDrawBuffer, glClearDepth, glDrawElementsBaseVertex, ...) added to the list stops the
// build here, before any phone sees it. Only types are used: nothing is linked.
#include <GLES3/gl3.h>

#include <type_traits>

#include "engine/gfx/gl/gl_function_list.h"

namespace {

#define MARUDO_GL_ES3_CHECK(UPPER, Name)                                         \
  static_assert(std::is_same_v<decltype(&gl##Name), PFNGL##UPPER##PROC>,         \
                "gl" #Name " is not an OpenGL ES 3.0 function of this signature");
MARUDO_GL_FUNCTIONS(MARUDO_GL_ES3_CHECK)
#undef MARUDO_GL_ES3_CHECK

}  // namespace
