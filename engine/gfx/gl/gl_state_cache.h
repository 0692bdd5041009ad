#pragma once
// The GL state the renderer changes between draws, remembered so that a call which would not
// change anything is never made: with hundreds of bodies per frame on a software rasteriser,
// redundant state changes cost more than the draws.
//
// The cache assumes it is the only writer of this state between Invalidate() calls; code that
// touches GL behind its back (the window's read-back, a test) calls Invalidate() afterwards.
#include <array>

#include "engine/gfx/gl/gl_api.h"
#include "engine/gfx/gl/gl_cull.h"

namespace engine {

class GlStateCache {
 public:
  // Units 0-7 are sampled by the programs; the last one is for uploads.
  static constexpr int kTextureUnits = 9;

  explicit GlStateCache(const GlApi& gl) : gl_(gl) {}

  // Forgets what is bound, so the next call of each kind reaches GL.
  void Invalidate();

  void UseProgram(GLuint program);
  void BindVertexArray(GLuint vertexArray);
  void BindTexture(int unit, GLenum target, GLuint texture);
  void BindFramebuffer(GLuint framebuffer);
  void Viewport(int x, int y, int width, int height);

  void SetDepth(bool test, bool write, GLenum function = GL_LEQUAL);
  // Alpha blending (source over); the destination alpha accumulates coverage, so the screen
  // stays opaque where it was cleared opaque.
  void SetBlend(bool enabled);
  // Faces given clockwise on screen are the front faces of the engine's meshes; a mirroring
  // model matrix flips that, which `mirrored` says.
  void SetCull(GlCull cull, bool mirrored = false);
  // Negative width disables the scissor test.
  void SetScissor(int x, int y, int width, int height);
  void DisableScissor() { SetScissor(0, 0, -1, -1); }
  void SetPolygonOffset(bool enabled, float factor = 0.0f, float units = 0.0f);
  void SetColorWrite(bool enabled);

 private:
  void Ensure();

  const GlApi& gl_;
  bool valid_ = false;
  GLuint program_ = 0;
  GLuint vertexArray_ = 0;
  GLuint framebuffer_ = 0;
  int activeUnit_ = -1;
  std::array<GLuint, kTextureUnits> textures_{};
  std::array<GLenum, kTextureUnits> targets_{};
  std::array<int, 4> viewport_{};
  bool depthTest_ = false;
  bool depthWrite_ = true;
  GLenum depthFunction_ = GL_LESS;
  bool blend_ = false;
  GlCull cull_ = GlCull::None;
  bool mirrored_ = false;
  std::array<int, 4> scissor_{0, 0, -1, -1};
  bool polygonOffset_ = false;
  float offsetFactor_ = 0.0f;
  float offsetUnits_ = 0.0f;
  bool colorWrite_ = true;
};

}  // namespace engine
