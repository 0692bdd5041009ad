#pragma once
// Axis-aligned 2D rectangle given by its minimum corner and size (screen and GUI space:
// units are whatever the caller's space uses, usually pixels). == is exact.
#include <ostream>

#include "engine/core/mathf.h"
#include "engine/core/vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static const Rect zero;

  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }

  // The Set*Min/Max setters keep the opposite edge where it is.
  constexpr void SetXMin(float value) {
    float oldMax = xMax();
    x = value;
    width = oldMax - x;
  }
  constexpr void SetYMin(float value) {
    float oldMax = yMax();
    y = value;
    height = oldMax - y;
  }
  constexpr void SetXMax(float value) { width = value - x; }
  constexpr void SetYMax(float value) { height = value - y; }
  constexpr void SetMin(Vector2 value) {
    SetXMin(value.x);
    SetYMin(value.y);
  }
  constexpr void SetMax(Vector2 value) {
    SetXMax(value.x);
    SetYMax(value.y);
  }
  constexpr void SetPosition(Vector2 value) {
    x = value.x;
    y = value.y;
  }
  constexpr void SetSize(Vector2 value) {
    width = value.x;
    height = value.y;
  }
  // Moves the rectangle, keeping its size.
  constexpr void SetCenter(Vector2 value) {
    x = value.x - width / 2.0f;
    y = value.y - height / 2.0f;
  }

  // Min edges inclusive, max edges exclusive, so tiled rects never both contain a point.
  constexpr bool Contains(Vector2 point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  }
  // Touching edges do not overlap. Expects non-negative sizes.
  constexpr bool Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
  }

  // (0,0) is the min corner, (1,1) the max corner; not clamped.
  static constexpr Vector2 NormalizedToPoint(const Rect& rect, Vector2 normalized) {
    return {rect.x + rect.width * normalized.x, rect.y + rect.height * normalized.y};
  }
  // Clamped to [0, 1] on each axis.
  static constexpr Vector2 PointToNormalized(const Rect& rect, Vector2 point) {
    return {Mathf::InverseLerp(rect.x, rect.xMax(), point.x), Mathf::InverseLerp(rect.y, rect.yMax(), point.y)};
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
  }
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
