/*
 * Fills the table of OpenGL function pointers by name, collects the names that failed, then asks
 * the context whether it is OpenGL ES.
 */
#include "engine/gfx/gl/gl_api.h"

#include <string_view>

namespace engine {

std::string GlApi::Load(Resolver resolve) {
  std::string missing;
#define MARUDO_GL_LOAD(UPPER, Name)                                             \
  Name = reinterpret_cast<PFNGL##UPPER##PROC>(resolve("gl" #Name));             \
  if (Name == nullptr) missing += (missing.empty() ? "gl" : ", gl") + std::string(#Name);
  MARUDO_GL_FUNCTIONS(MARUDO_GL_LOAD)
#undef MARUDO_GL_LOAD
  const GLubyte* version = GetString != nullptr ? GetString(GL_VERSION) : nullptr;
  // Without a version string es becomes false, the desktop case.
  es = version != nullptr && std::string_view(reinterpret_cast<const char*>(version)).starts_with("OpenGL ES");
  return missing;
}

}  // namespace engine
