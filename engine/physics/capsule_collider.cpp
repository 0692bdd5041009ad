/*
 * Builds a Bullet capsule, or a sphere when no straight part is left, from a radius, a full height
 * and a local axis. ScaledDimensions feeds both the simulated shape and the world bounds, so the
 * two agree on size. It indexes the scale by direction_, so the parameters must have passed
 * Problem before either is asked for.
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/physics/collider_shape.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
  direction_ = value;
  ShapeChanged();
}

std::string CapsuleCollider::Problem() const {
  std::ostringstream message;
  message << "Physics: CapsuleCollider on '" << gameObject().name() << "' ";
  // The finite test is needed for NaN, which would slip through the comparison with zero.
  if (!std::isfinite(radius_) || radius_ <= 0.0f) {
    message << "has the radius " << radius_ << "; give it a positive radius.";
  } else if (!std::isfinite(height_) || height_ < 0.0f) {
    message << "has the height " << height_ << "; give it a height of 0 or more.";
  } else if (direction_ < 0 || direction_ > 2) {
    message << "has the direction " << direction_ << "; use 0 (x), 1 (y) or 2 (z).";
  } else {
    return {};
  }
  message << " The collider is ignored until then.";
  return message.str();
}

void CapsuleCollider::ScaledDimensions(const Vector3& scale, float& radius, float& halfSegment) const {
  const float axisScale = std::fabs(scale[direction_]);
  // The modulo picks the two axes across the capsule. With the default radius 0.5, height 2 and
  // direction 1, scale (2, 3, 1) gives across 2, radius 1 and halfSegment 3 - 1 = 2.
  const float across = Mathf::Max(std::fabs(scale[(direction_ + 1) % 3]), std::fabs(scale[(direction_ + 2) % 3]));
  radius = radius_ * across;
  halfSegment = Mathf::Max(0.0f, height_ * axisScale * 0.5f - radius);
}

detail::ColliderShape CapsuleCollider::BuildShape(const Vector3& scale) const {
  float radius = 0.0f;
  float halfSegment = 0.0f;
  ScaledDimensions(scale, radius, halfSegment);
  detail::ColliderShape built;
  if (radius < 1e-6f) return built;
  // Bullet's capsule takes the distance between cap centres, not the full height, hence twice
  // halfSegment below.
  if (halfSegment < 1e-6f) {
    built.shape = std::make_unique<btSphereShape>(radius);
  } else if (direction_ == 0) {
    built.shape = std::make_unique<btCapsuleShapeX>(radius, 2.0f * halfSegment);
  } else if (direction_ == 1) {
    built.shape = std::make_unique<btCapsuleShape>(radius, 2.0f * halfSegment);
  } else {
    built.shape = std::make_unique<btCapsuleShapeZ>(radius, 2.0f * halfSegment);
  }
  // Cylinder plus the two caps as one sphere; with halfSegment 0 only the sphere's volume remains.
  built.volume = Mathf::PI * radius * radius * (2.0f * halfSegment + 4.0f / 3.0f * radius);
  return built;
}

Vector3 CapsuleCollider::ShapeOffset(const Vector3& scale) const { return Vector3::Scale(center_, scale); }

Bounds CapsuleCollider::ShapeBounds() const {
  const Transform& t = transform();
  float radius = 0.0f;
  float halfSegment = 0.0f;
  ScaledDimensions(t.lossyScale(), radius, halfSegment);
  Vector3 axis;
  axis[direction_] = halfSegment;
  const Vector3 center = t.TransformPoint(center_);
  const Vector3 reach = t.rotation() * axis;
  // The bounds join the boxes around both cap spheres. Upright at the origin with radius 1 and
  // halfSegment 2, they span y from -3 to 3 and x from -1 to 1.
  Bounds box(center + reach, Vector3::one * (2.0f * radius));
  box.Encapsulate(Bounds(center - reach, Vector3::one * (2.0f * radius)));
  return box;
}

}  // namespace engine
