/*
 * Packs the per-camera values into one std140 block and sends it to a uniform buffer. The
 * constructor allocates the buffer at its fixed size, and each Upload overwrites all of it. The
 * GlApi is held by reference and used again in the destructor, so it must outlive this object and
 * its context must still be current then.
 */
#include "engine/gfx/gl/gl_frame_block.h"

#include <cstring>

#include "engine/gfx/gl/gl_program.h"

namespace engine {
namespace {

// Mirrors the GLSL block member for member; std140 puts mat4 and vec4 on 16-byte boundaries,
// which plain floats in this order satisfy.
struct Std140Frame {
  float viewProjection[16];
  float shadowMatrix[16];
  float cameraPosition[4];
  float lightDirection[4];
  float lightColor[4];
  float ambient[4];
  float shadowParams[4];
  float time[4];
  float shadowMapTexel[4];
};
// Two matrices of 64 bytes and seven vec4 of 16 make 128 + 112 = 240. A new member must be added
// in the GLSL block as well.
static_assert(sizeof(Std140Frame) == 240, "std140 layout of the Frame block");

}  // namespace

GlFrameBlock::GlFrameBlock(const GlApi& gl) : gl_(gl) {
  gl_.GenBuffers(1, &buffer_);
  gl_.BindBuffer(GL_UNIFORM_BUFFER, buffer_);
  gl_.BufferData(GL_UNIFORM_BUFFER, sizeof(Std140Frame), nullptr, GL_DYNAMIC_DRAW);
  gl_.BindBufferBase(GL_UNIFORM_BUFFER, kGlFrameBlockBinding, buffer_);
}

GlFrameBlock::~GlFrameBlock() { gl_.DeleteBuffers(1, &buffer_); }

void GlFrameBlock::Upload(const GlFrameUniforms& v) {
  // Zeroes the lanes that nothing below writes, such as time[1] to time[3].
  Std140Frame block{};
  std::memcpy(block.viewProjection, v.viewProjection.data(), sizeof block.viewProjection);
  std::memcpy(block.shadowMatrix, v.shadowMatrix.data(), sizeof block.shadowMatrix);
  // The fourth lane would be padding, so it carries shadowDistance.
  const float camera[4] = {v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z, v.shadowDistance};
  std::memcpy(block.cameraPosition, camera, sizeof camera);
  // The flag travels as 1 or 0 in w.
  const float light[4] = {v.lightDirection.x, v.lightDirection.y, v.lightDirection.z, v.hasLight ? 1.0f : 0.0f};
  std::memcpy(block.lightDirection, light, sizeof light);
  const float lightColor[4] = {v.lightColor.r, v.lightColor.g, v.lightColor.b, 1.0f};
  std::memcpy(block.lightColor, lightColor, sizeof lightColor);
  const float ambient[4] = {v.ambient.r, v.ambient.g, v.ambient.b, 1.0f};
  std::memcpy(block.ambient, ambient, sizeof ambient);
  const float shadow[4] = {0.0f, v.shadowStrength, v.shadowTexel, v.shadowBias};
  std::memcpy(block.shadowParams, shadow, sizeof shadow);
  block.time[0] = v.time;
  block.shadowMapTexel[0] = block.shadowMapTexel[1] = v.shadowMapTexel;
  gl_.BindBuffer(GL_UNIFORM_BUFFER, buffer_);
  gl_.BufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
  // Re-bound every time: something outside the backend may have used the binding point.
  gl_.BindBufferBase(GL_UNIFORM_BUFFER, kGlFrameBlockBinding, buffer_);
}

}  // namespace engine
