#include "content/rounds/dalgona/dalgona_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/mathf.h"

namespace content {
namespace {

using engine::Vector2;

// Points of an arc about `centre`, from `from` to `to` degrees (counter-clockwise for
// to > from), end point excluded.
void AddArc(std::vector<Vector2>& points, Vector2 centre, float radius, float from, float to, int steps) {
  for (int i = 0; i < steps; ++i) {
    const float angle = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * engine::Mathf::Deg2Rad;
    points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
  }
}

std::vector<Vector2> Rotated(std::vector<Vector2> points, float degrees) {
  const float c = std::cos(degrees * engine::Mathf::Deg2Rad);
  const float s = std::sin(degrees * engine::Mathf::Deg2Rad);
  for (Vector2& p : points) p = Vector2(p.x * c - p.y * s, p.x * s + p.y * c);
  return points;
}

// A leaf: two circular arcs meeting in a point at each end, laid on the diagonal.
std::vector<Vector2> Leaf() {
  constexpr float kHalfLength = 0.26f;
  constexpr float kHalfWidth = 0.12f;
  // The circle through both tips and the widest point.
  const float radius = (kHalfLength * kHalfLength + kHalfWidth * kHalfWidth) / (2.0f * kHalfWidth);
  const float offset = radius - kHalfWidth;
  const float half = std::atan2(kHalfLength, offset) * engine::Mathf::Rad2Deg;
  std::vector<Vector2> points;
  AddArc(points, {0.0f, -offset}, radius, 90.0f + half, 90.0f - half, 24);
  AddArc(points, {0.0f, offset}, radius, 270.0f + half, 270.0f - half, 24);
  // The arcs above run clockwise; the outline is kept counter-clockwise.
  std::reverse(points.begin(), points.end());
  return Rotated(points, 35.0f);
}

std::vector<Vector2> RoundedRectangle() {
  constexpr float kHalfX = 0.22f;
  constexpr float kHalfZ = 0.15f;
  constexpr float kCorner = 0.03f;
  std::vector<Vector2> points;
  AddArc(points, {kHalfX - kCorner, -kHalfZ + kCorner}, kCorner, -90.0f, 0.0f, 4);
  AddArc(points, {kHalfX - kCorner, kHalfZ - kCorner}, kCorner, 0.0f, 90.0f, 4);
  AddArc(points, {-kHalfX + kCorner, kHalfZ - kCorner}, kCorner, 90.0f, 180.0f, 4);
  AddArc(points, {-kHalfX + kCorner, -kHalfZ + kCorner}, kCorner, 180.0f, 270.0f, 4);
  return points;
}

// A house: a square body under a pointed roof with eaves, and a chimney.
std::vector<Vector2> House() {
  return {{-0.16f, -0.2f}, {0.16f, -0.2f}, {0.16f, 0.04f}, {0.22f, 0.04f}, {0.11f, 0.145f},
          {0.11f, 0.21f},  {0.06f, 0.21f}, {0.06f, 0.19f}, {0.0f, 0.25f},  {-0.22f, 0.04f},
          {-0.16f, 0.04f}};
}

// A cup: a body widening to its rim, a round handle on the right and a foot.
std::vector<Vector2> Cup() {
  std::vector<Vector2> points = {{-0.1f, -0.22f}, {0.1f, -0.22f}, {0.1f, -0.19f}, {0.12f, -0.17f}};
  AddArc(points, {0.145f, 0.0f}, 0.1f, -80.0f, 80.0f, 14);
  points.insert(points.end(), {{0.17f, 0.15f}, {0.18f, 0.2f}, {-0.18f, 0.2f}, {-0.12f, -0.17f}, {-0.1f, -0.19f}});
  return points;
}

}  // namespace

DalgonaOutline::DalgonaOutline(std::vector<Vector2> corners) : corners_(std::move(corners)) {
  for (std::size_t i = 0; i < corners_.size(); ++i) {
    startAt_.push_back(length_);
    length_ += Vector2::Distance(corners_[i], corners_[(i + 1) % corners_.size()]);
  }
}

const DalgonaOutline& DalgonaOutline::Of(marudo::DalgonaShapeName shape) {
  static const DalgonaOutline leaf(Leaf());
  static const DalgonaOutline rectangle(RoundedRectangle());
  static const DalgonaOutline house(House());
  static const DalgonaOutline cup(Cup());
  switch (shape) {
    case marudo::DalgonaShapeName::Leaf:
      return leaf;
    case marudo::DalgonaShapeName::Rectangle:
      return rectangle;
    case marudo::DalgonaShapeName::House:
      return house;
    case marudo::DalgonaShapeName::Cup:
      return cup;
  }
  return leaf;
}

float DalgonaOutline::SignedDistance(Vector2 point) const {
  float best = std::numeric_limits<float>::max();
  bool inside = false;
  for (std::size_t i = 0, j = corners_.size() - 1; i < corners_.size(); j = i++) {
    const Vector2 a = corners_[j];
    const Vector2 b = corners_[i];
    const Vector2 edge = b - a;
    const float t = std::clamp(Vector2::Dot(point - a, edge) / std::max(edge.sqrMagnitude(), 1e-12f), 0.0f, 1.0f);
    best = std::min(best, (point - (a + edge * t)).sqrMagnitude());
    // Crossing count of a ray towards +x.
    if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
  }
  const float distance = std::sqrt(best);
  return inside ? -distance : distance;
}

float DalgonaOutline::ArcPosition(Vector2 point) const {
  float best = std::numeric_limits<float>::max();
  float at = 0.0f;
  for (std::size_t i = 0; i < corners_.size(); ++i) {
    const Vector2 a = corners_[i];
    const Vector2 b = corners_[(i + 1) % corners_.size()];
    const Vector2 edge = b - a;
    const float t = std::clamp(Vector2::Dot(point - a, edge) / std::max(edge.sqrMagnitude(), 1e-12f), 0.0f, 1.0f);
    const float distance = (point - (a + edge * t)).sqrMagnitude();
    if (distance < best) {
      best = distance;
      at = startAt_[i] + edge.magnitude() * t;
    }
  }
  return at;
}

}  // namespace content
