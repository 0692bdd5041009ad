/*
 * Sits between the renderer and GL and drops requests that match the state already set. Each
 * setter first calls Ensure, which does nothing while the cache is valid; after construction or
 * Invalidate it puts GL into a fixed baseline and stores the same values in the fields. The setter
 * then compares the request with its field, and on a difference makes the GL call and updates the
 * field. Both must change together, because a field that disagrees with GL would let a needed call
 * be skipped.
 */
#include "engine/gfx/gl/gl_state_cache.h"

namespace engine {

// No GL call happens here; the reset waits for the next setter. That reset also unbinds the
// program, vertex array, framebuffer and textures, so callers must bind again whatever they still
// need.
void GlStateCache::Invalidate() { valid_ = false; }

void GlStateCache::Ensure() {
  if (valid_) return;
  // Every piece is set once to a known value so that later comparisons hold.
  valid_ = true;
  program_ = 0;
  gl_.UseProgram(0);
  vertexArray_ = 0;
  gl_.BindVertexArray(0);
  framebuffer_ = 0;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  textures_.fill(0);
  targets_.fill(GL_TEXTURE_2D);
  for (int unit = 0; unit < kTextureUnits; ++unit) {
    gl_.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    gl_.BindTexture(GL_TEXTURE_2D, 0);
  }
  // The loop ends with the last unit active, so with nine units this records 8.
  activeUnit_ = kTextureUnits - 1;
  // No GL call backs this value: a width of -1 matches no real viewport, so the next Viewport
  // request goes through.
  viewport_ = {-1, -1, -1, -1};
  gl_.Enable(GL_DEPTH_TEST);
  depthTest_ = true;
  gl_.DepthMask(GL_TRUE);
  depthWrite_ = true;
  gl_.DepthFunc(GL_LEQUAL);
  depthFunction_ = GL_LEQUAL;
  gl_.Disable(GL_BLEND);
  blend_ = false;
  // The blend function is set here alone; SetBlend just switches blending on and off.
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.Disable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  gl_.FrontFace(GL_CW);
  cull_ = GlCull::None;
  mirrored_ = false;
  gl_.Disable(GL_SCISSOR_TEST);
  scissor_ = {0, 0, -1, -1};
  gl_.Disable(GL_POLYGON_OFFSET_FILL);
  // Factor and units need no reset, since they are compared only while the offset is on.
  polygonOffset_ = false;
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  colorWrite_ = true;
  gl_.Disable(GL_STENCIL_TEST);
}

void GlStateCache::UseProgram(GLuint program) {
  Ensure();
  if (program_ == program) return;
  gl_.UseProgram(program);
  program_ = program;
}

void GlStateCache::BindVertexArray(GLuint vertexArray) {
  Ensure();
  if (vertexArray_ == vertexArray) return;
  gl_.BindVertexArray(vertexArray);
  vertexArray_ = vertexArray;
}

// The unit indexes the arrays unchecked, so it must lie from 0 to kTextureUnits - 1.
void GlStateCache::BindTexture(int unit, GLenum target, GLuint texture) {
  Ensure();
  const auto index = static_cast<std::size_t>(unit);
  if (textures_[index] == texture && targets_[index] == target) return;
  if (activeUnit_ != unit) {
    gl_.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    activeUnit_ = unit;
  }
  gl_.BindTexture(target, texture);
  textures_[index] = texture;
  targets_[index] = target;
}

void GlStateCache::BindFramebuffer(GLuint framebuffer) {
  Ensure();
  if (framebuffer_ == framebuffer) return;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  framebuffer_ = framebuffer;
}

void GlStateCache::Viewport(int x, int y, int width, int height) {
  Ensure();
  const std::array<int, 4> wanted{x, y, width, height};
  if (viewport_ == wanted) return;
  gl_.Viewport(x, y, width, height);
  viewport_ = wanted;
}

void GlStateCache::SetDepth(bool test, bool write, GLenum function) {
  Ensure();
  if (depthTest_ != test) {
    test ? gl_.Enable(GL_DEPTH_TEST) : gl_.Disable(GL_DEPTH_TEST);
    depthTest_ = test;
  }
  if (depthWrite_ != write) {
    gl_.DepthMask(write ? GL_TRUE : GL_FALSE);
    depthWrite_ = write;
  }
  if (depthFunction_ != function) {
    gl_.DepthFunc(function);
    depthFunction_ = function;
  }
}

void GlStateCache::SetBlend(bool enabled) {
  Ensure();
  if (blend_ == enabled) return;
  enabled ? gl_.Enable(GL_BLEND) : gl_.Disable(GL_BLEND);
  blend_ = enabled;
}

void GlStateCache::SetCull(GlCull cull, bool mirrored) {
  Ensure();
  if (cull_ != cull) {
    if (cull == GlCull::None) {
      gl_.Disable(GL_CULL_FACE);
    } else {
      // Going between Back and Front keeps culling enabled and changes just the face.
      if (cull_ == GlCull::None) gl_.Enable(GL_CULL_FACE);
      gl_.CullFace(cull == GlCull::Back ? GL_BACK : GL_FRONT);
    }
    cull_ = cull;
  }
  if (mirrored_ != mirrored) {
    gl_.FrontFace(mirrored ? GL_CCW : GL_CW);
    mirrored_ = mirrored;
  }
}

void GlStateCache::SetScissor(int x, int y, int width, int height) {
  Ensure();
  // Every negative width becomes the same stored value, so disabling twice compares equal whatever
  // the other arguments were.
  const std::array<int, 4> wanted = width < 0 ? std::array<int, 4>{0, 0, -1, -1} : std::array<int, 4>{x, y, width, height};
  if (scissor_ == wanted) return;
  const bool wasEnabled = scissor_[2] >= 0;
  if (width < 0) {
    if (wasEnabled) gl_.Disable(GL_SCISSOR_TEST);
  } else {
    if (!wasEnabled) gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(x, y, width, height);
  }
  scissor_ = wanted;
}

void GlStateCache::SetPolygonOffset(bool enabled, float factor, float units) {
  Ensure();
  if (polygonOffset_ == enabled && (!enabled || (offsetFactor_ == factor && offsetUnits_ == units))) return;
  if (enabled) {
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(factor, units);
  } else {
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
  }
  polygonOffset_ = enabled;
  offsetFactor_ = factor;
  offsetUnits_ = units;
}

void GlStateCache::SetColorWrite(bool enabled) {
  Ensure();
  if (colorWrite_ == enabled) return;
  const GLboolean value = enabled ? GL_TRUE : GL_FALSE;
  gl_.ColorMask(value, value, value, value);
  colorWrite_ = enabled;
}

}  // namespace engine
