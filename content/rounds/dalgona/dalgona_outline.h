#pragma once
// The outline of a candy shape: a closed polygon on the candy's top (x, z in world units
// about the candy's centre), with the signed distance and the position along the outline
// that the candy's cutting needs.
#include <vector>

#include "engine/core/vector2.h"
#include "game/rounds/dalgona/dalgona_shape_name.h"

namespace content {

class DalgonaOutline {
 public:
  explicit DalgonaOutline(std::vector<engine::Vector2> corners);

  // The four shapes, each within kDalgonaShapeReach of the centre.
  static const DalgonaOutline& Of(marudo::DalgonaShapeName shape);

  // Negative inside the shape, positive outside.
  float SignedDistance(engine::Vector2 point) const;
  // Distance along the outline (from its first corner) of the outline point nearest to `point`.
  float ArcPosition(engine::Vector2 point) const;
  float Length() const { return length_; }
  const std::vector<engine::Vector2>& corners() const { return corners_; }

 private:
  std::vector<engine::Vector2> corners_;
  std::vector<float> startAt_;  // arc position of each corner
  float length_ = 0.0f;
};

// How far from the candy's centre any shape reaches (world units).
inline constexpr float kDalgonaShapeReach = 0.3f;

}  // namespace content
