#pragma once
// A shader's GLSL as the shader library compiles it, on desktop GL 3.3 and GL ES 3.0 alike:
// the bodies of the two stages without the version lines (write the common part of GLSL
// 3.30 and ES 3.00; `#if MARUDO_GLES` picks a line where the two must differ). The library puts the variant macros and the shared preludes in front (see
// gl_shader_sources.h), so every shader reads the same inputs under the same names: the frame
// block, Place() in the vertex stage, DirectLight(), Ambient() and UnitNormal() in the
// fragment stage.
#include <string>
#include <string_view>

#include "engine/gfx/gl/gl_cull.h"

namespace engine {

struct GlShaderSource {
  // Empty: the surface vertex stage every built-in surface uses. Otherwise it must write
  // gl_Position.
  std::string vertex;
  std::string fragment;
  GlCull cull = GlCull::Back;

  // The lit "Standard" surface (light, ambient, shadows, highlight, emission) with a finish of
  // one's own. `finish` defines
  //   vec3 FinishSurface(vec3 color, vec3 normal, vec3 toCamera)
  // and declares the uniforms it reads; it gets the lit colour of a fragment with its unit
  // normal and the unit vector towards the camera, and answers the colour drawn. Alpha stays
  // the albedo's.
  static GlShaderSource StandardSurface(std::string_view finish);
};

}  // namespace engine
