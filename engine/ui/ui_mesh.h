#pragma once
// Geometry a UI graphic hands to the renderer: vertices in the graphic's local space (canvas
// units relative to its pivot), 8-bit colours, texture coordinates in 0…1, and triangles as
// index triples wound counter-clockwise (y up). A backend transforms by the graphic's
// localToWorldMatrix to reach screen pixels.
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Color32 color;
  Vector2 uv0;
};

class UIMesh {
 public:
  std::vector<UIVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
  std::uint32_t AddVert(Vector2 position, Color32 color, Vector2 uv) {
    vertices.push_back({Vector3(position.x, position.y, 0.0f), color, uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // Corners from the lower left, counter-clockwise: lower left, lower right, upper right, upper left.
  void AddQuad(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax) {
    const std::uint32_t start = AddVert(min, color, uvMin);
    AddVert({max.x, min.y}, color, {uvMax.x, uvMin.y});
    AddVert(max, color, uvMax);
    AddVert({min.x, max.y}, color, {uvMin.x, uvMax.y});
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
  }
};

}  // namespace engine
