#include "engine/gfx/gl/gl_shadow_map.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/gfx/gl/gl_program.h"
#include "engine/render/camera.h"

namespace engine {

GlShadowMap::GlShadowMap(const GlApi& gl, GlStateCache& state, int size) : gl_(gl), size_(size) {
  gl_.GenTextures(1, &texture_);
  state.BindTexture(kGlShadowMapUnit, GL_TEXTURE_2D, texture_);
  // 24-bit depth with unsigned ints is a sized depth format GL ES 3.0 guarantees to sample and
  // to compare (linear filtering of a depth texture is allowed only with the compare mode on).
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

  gl_.GenFramebuffers(1, &framebuffer_);
  state.BindFramebuffer(framebuffer_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // Depth only; glDrawBuffers is the form both desktop GL and GL ES 3.0 have.
  const GLenum none = GL_NONE;
  gl_.DrawBuffers(1, &none);
  gl_.ReadBuffer(GL_NONE);
  const GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
  state.BindFramebuffer(0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    gl_.DeleteFramebuffers(1, &framebuffer_);
    gl_.DeleteTextures(1, &texture_);
    throw std::runtime_error("GlRenderBackend: the shadow map framebuffer is incomplete (status " +
                             std::to_string(status) + ")");
  }
}

GlShadowMap::~GlShadowMap() {
  gl_.DeleteFramebuffers(1, &framebuffer_);
  gl_.DeleteTextures(1, &texture_);
}

ShadowFit GlShadowMap::Fit(const Camera& camera, const Vector3& lightForward, float shadowDistance, int size,
                           float casterReach) {
  const Transform& view = camera.transform();
  const Vector3 eye = view.position();
  const Vector3 forward = view.forward();
  const float nearPlane = camera.nearClipPlane;
  const float farPlane = Mathf::Max(nearPlane + 0.01f, Mathf::Min(camera.farClipPlane, shadowDistance));

  // A sphere around the slice of the view between the near plane and the shadow distance.
  Vector3 center;
  float radius = 0.0f;
  if (camera.orthographic) {
    const float halfHeight = camera.orthographicSize;
    const float halfWidth = halfHeight * camera.aspect();
    const float halfDepth = (farPlane - nearPlane) * 0.5f;
    center = eye + forward * (nearPlane + halfDepth);
    radius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight + halfDepth * halfDepth);
  } else {
    const float tanHalf = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float a = camera.aspect();
    const float k2 = tanHalf * tanHalf * (1.0f + a * a);  // squared corner spread per unit depth
    // The smallest sphere through both slice ends' corners, its centre on the view axis.
    float z = 0.5f * (nearPlane + farPlane) * (1.0f + k2);
    z = Mathf::Min(z, farPlane);
    const float farCorner2 = (farPlane - z) * (farPlane - z) + farPlane * farPlane * k2;
    const float nearCorner2 = (z - nearPlane) * (z - nearPlane) + nearPlane * nearPlane * k2;
    radius = std::sqrt(Mathf::Max(farCorner2, nearCorner2));
    center = eye + forward * z;
  }
  radius = Mathf::Max(radius, 0.01f);

  const Vector3 direction = lightForward.sqrMagnitude() > 1e-8f ? lightForward.normalized() : Vector3::down;
  const Vector3 up = std::fabs(Vector3::Dot(direction, Vector3::up)) > 0.99f ? Vector3::forward : Vector3::up;
  const Quaternion orientation = Quaternion::LookRotation(direction, up);
  // Light space with the light looking down -z, as a camera's view space.
  const Matrix4x4 lightToWorld = Matrix4x4::TRS(Vector3::zero, orientation, Vector3(1.0f, 1.0f, -1.0f));
  const Matrix4x4 worldToLight = lightToWorld.inverse();

  // Snap the centre to whole texels across the light's view.
  const float texel = 2.0f * radius / static_cast<float>(size);
  Vector3 lightCenter = worldToLight.MultiplyPoint3x4(center);
  lightCenter.x = std::floor(lightCenter.x / texel) * texel;
  lightCenter.y = std::floor(lightCenter.y / texel) * texel;

  // Depth runs from casterReach before the sphere to its far side (view space -z is forward).
  const Matrix4x4 projection = Matrix4x4::Ortho(lightCenter.x - radius, lightCenter.x + radius, lightCenter.y - radius,
                                                lightCenter.y + radius, -lightCenter.z - radius - casterReach,
                                                -lightCenter.z + radius);
  ShadowFit fit;
  fit.viewProjection = projection * worldToLight;
  const Matrix4x4 toTexture = Matrix4x4::Translate(Vector3(0.5f, 0.5f, 0.5f)) * Matrix4x4::Scale(Vector3(0.5f, 0.5f, 0.5f));
  fit.textureMatrix = toTexture * fit.viewProjection;
  fit.texelWorldSize = texel;
  fit.depthRange = 2.0f * radius + casterReach;
  return fit;
}

}  // namespace engine
