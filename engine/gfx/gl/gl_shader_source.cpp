/*
 * Builds a lit surface by appending the finish to the standard fragment body; the vertex stage
 * stays empty.
 */
#include "engine/gfx/gl/gl_shader_source.h"

#include "engine/gfx/gl/gl_shader_sources.h"

namespace engine {

GlShaderSource GlShaderSource::StandardSurface(std::string_view finish) {
  GlShaderSource source;
  source.fragment = std::string(glsl::kStandardFragment);
  source.fragment += finish;
  return source;
}

}  // namespace engine
