/*
 * Turns a local centre and radius into a Bullet sphere, its volume and its world bounds. Both
 * setters store the value and then report it through ShapeChanged. Shape, volume and bounds all
 * take their radius from ScaledRadius, so they agree under the same scale.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/physics/collider_shape.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

std::string SphereCollider::Problem() const {
  // NaN already fails the comparison; isfinite is there to turn away an infinite radius.
  if (std::isfinite(radius_) && radius_ > 0.0f) return {};
  std::ostringstream message;
  message << "Physics: SphereCollider on '" << gameObject().name() << "' has the radius " << radius_
          << "; give it a positive radius. The collider is ignored until then.";
  return message.str();
}

float SphereCollider::ScaledRadius(const Vector3& scale) const {
  // Radius 0.5 under scale (1, -3, 2) gives 1.5: a mirrored axis counts by its size.
  return radius_ * Mathf::Max(std::fabs(scale.x), Mathf::Max(std::fabs(scale.y), std::fabs(scale.z)));
}

detail::ColliderShape SphereCollider::BuildShape(const Vector3& scale) const {
  const float radius = ScaledRadius(scale);
  detail::ColliderShape built;
  // A sphere scaled to almost nothing yields a result without a shape.
  if (radius < 1e-6f) return built;
  built.shape = std::make_unique<btSphereShape>(radius);
  built.volume = 4.0f / 3.0f * Mathf::PI * radius * radius * radius;
  return built;
}

Vector3 SphereCollider::ShapeOffset(const Vector3& scale) const { return Vector3::Scale(center_, scale); }

Bounds SphereCollider::ShapeBounds() const {
  const Transform& t = transform();
  const float radius = ScaledRadius(t.lossyScale());
  return Bounds(t.TransformPoint(center_), Vector3::one * (2.0f * radius));
}

}  // namespace engine
