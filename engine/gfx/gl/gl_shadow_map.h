#pragma once
// The directional light's shadow map: a depth texture seen from the light, fitted around
// the part of a camera's view that lies within the shadow distance, so the distance the game
// eases every frame (RenderSettings::shadowDistance) is exactly how far shadows reach. The
// fit is a sphere around that slice of the view, so turning the camera does not resize the
// map, and its centre moves in whole texels, so shadow edges do not crawl as the camera moves.
#include "engine/core/matrix4x4.h"
#include "engine/core/vector3.h"
#include "engine/gfx/gl/gl_api.h"
#include "engine/gfx/gl/gl_state_cache.h"

namespace engine {

class Camera;

struct ShadowFit {
  Matrix4x4 viewProjection;  // world to the light's clip space
  Matrix4x4 textureMatrix;   // world to shadow-map texture space (0..1 on every axis)
  float texelWorldSize = 0.0f;
  float depthRange = 1.0f;  // world units from the near to the far plane of the light's view
};

class GlShadowMap {
 public:
  GlShadowMap(const GlApi& gl, GlStateCache& state, int size);
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  int size() const { return size_; }
  GLuint texture() const { return texture_; }
  GLuint framebuffer() const { return framebuffer_; }

  // lightForward is the direction the light travels. Casters up to casterReach world units
  // behind the fitted sphere (towards the light) still cast into it.
  static ShadowFit Fit(const Camera& camera, const Vector3& lightForward, float shadowDistance, int size,
                       float casterReach = 60.0f);

 private:
  const GlApi& gl_;
  int size_ = 0;
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
};

}  // namespace engine
