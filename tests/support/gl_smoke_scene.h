#pragma once
// The smallest picture that proves a GL context works end to end: a clear colour and one
// flat-coloured rectangle drawn by a compiled shader program, ready to be read back. Used by
// the window tests.
//
// Needs the context current on the calling thread for its whole lifetime (GL objects are
// made in the constructor and deleted in the destructor).
#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/gfx/gl/gl_api.h"

namespace testsupport {

class GlSmokeScene {
 public:
  // Throws std::runtime_error with the driver's log when the shader does not build.
  explicit GlSmokeScene(const engine::GlApi& gl);
  ~GlSmokeScene();
  GlSmokeScene(const GlSmokeScene&) = delete;
  GlSmokeScene& operator=(const GlSmokeScene&) = delete;

  // Draws into the default framebuffer, viewport covering the whole drawable.
  void Draw(int drawableWidth, int drawableHeight) const;

  engine::Color clearColor = engine::Color(0.1f, 0.2f, 0.4f, 1.0f);
  engine::Color quadColor = engine::Color(1.0f, 0.8f, 0.0f, 1.0f);
  // Fractions of the drawable, origin at the bottom-left as for screen positions.
  engine::Rect quadRect = engine::Rect(0.25f, 0.25f, 0.5f, 0.5f);

 private:
  const engine::GlApi& gl_;
  GLuint program_ = 0;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLint rectLocation_ = -1;
  GLint colorLocation_ = -1;
};

}  // namespace testsupport
