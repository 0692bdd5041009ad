#pragma once
// The per-camera uniform block ("Frame" in the shader preludes), std140 layout, uploaded
// once per pass and shared by every program through binding point kGlFrameBlockBinding.
#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/vector3.h"
#include "engine/gfx/gl/gl_api.h"

namespace engine {

struct GlFrameUniforms {
  Matrix4x4 viewProjection = Matrix4x4::identity;
  Matrix4x4 shadowMatrix = Matrix4x4::identity;
  Vector3 cameraPosition;
  float shadowDistance = 0.0f;
  Vector3 lightDirection;  // towards the light
  bool hasLight = false;
  Color lightColor = Color::black;  // times intensity
  Color ambient = Color::black;
  float shadowStrength = 1.0f;
  float shadowMapTexel = 0.0f;  // 1 / the shadow map's size
  float shadowTexel = 0.0f;
  float shadowBias = 0.0f;
  float time = 0.0f;
};

class GlFrameBlock {
 public:
  explicit GlFrameBlock(const GlApi& gl);
  ~GlFrameBlock();
  GlFrameBlock(const GlFrameBlock&) = delete;
  GlFrameBlock& operator=(const GlFrameBlock&) = delete;

  void Upload(const GlFrameUniforms& values);

 private:
  const GlApi& gl_;
  GLuint buffer_ = 0;
};

}  // namespace engine
