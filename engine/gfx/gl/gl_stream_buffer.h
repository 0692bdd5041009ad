#pragma once
// Geometry made anew every frame (particles, sprites, text, the UI): vertices with position,
// uv and colour, and 32-bit indices, uploaded in one go per pass and drawn in ranges.
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/gfx/gl/gl_api.h"
#include "engine/gfx/gl/gl_state_cache.h"

namespace engine {

struct GlStreamVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  Color32 color;
};
static_assert(sizeof(GlStreamVertex) == 24, "the vertex layout below assumes tight packing");

class GlStreamBuffer {
 public:
  GlStreamBuffer(const GlApi& gl, GlStateCache& state);
  ~GlStreamBuffer();
  GlStreamBuffer(const GlStreamBuffer&) = delete;
  GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

  std::vector<GlStreamVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Four corners in order around the quad, two triangles.
  void AddQuad(const GlStreamVertex& a, const GlStreamVertex& b, const GlStreamVertex& c, const GlStreamVertex& d);

  // Sends the arrays to GL and leaves the vertex array bound.
  void Upload();
  // Draws indexCount indices from firstIndex of the last upload; the vertex array is bound.
  void Draw(std::size_t firstIndex, std::size_t indexCount);

 private:
  const GlApi& gl_;
  GlStateCache& state_;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
};

}  // namespace engine
