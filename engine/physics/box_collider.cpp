/*
 * Turns a centre and a full size into a Bullet box, its scaled offset and its world bounds. The
 * setters store the value first and then report the change. Problem rejects zero or non-finite
 * sides, and BuildShape tests the scaled extents again because a scale can flatten a valid size.
 */
#include "engine/physics/box_collider.h"

#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/physics/collider_shape.h"

namespace engine {
namespace {
Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
}  // namespace

void BoxCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
  size_ = value;
  ShapeChanged();
}

std::string BoxCollider::Problem() const {
  for (int axis = 0; axis < 3; ++axis) {
    // Negative sides pass, because Abs later turns them into lengths.
    if (!std::isfinite(size_[axis]) || size_[axis] == 0.0f) {
      std::ostringstream message;
      message << "Physics: BoxCollider on '" << gameObject().name() << "' has the size " << size_
              << "; give every side a positive length. The collider is ignored until then.";
      return message.str();
    }
  }
  return {};
}

detail::ColliderShape BoxCollider::BuildShape(const Vector3& scale) const {
  // Size (1, 1, 1) at scale (2, 1, -4) gives half (1, 0.5, 2): smallest is 0.5, the margin 0.01
  // and the volume 8.
  const Vector3 half = Abs(Vector3::Scale(size_, scale)) * 0.5f;
  const float smallest = Mathf::Min(half.x, Mathf::Min(half.y, half.z));
  detail::ColliderShape built;
  if (smallest < 1e-6f) return built;
  auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  box->setMargin(detail::MarginFor(smallest));
  built.shape = std::move(box);
  built.volume = 8.0f * half.x * half.y * half.z;
  return built;
}

// The scale keeps its sign here, unlike in the extents, so mirroring moves the centre across.
Vector3 BoxCollider::ShapeOffset(const Vector3& scale) const { return Vector3::Scale(center_, scale); }

Bounds BoxCollider::ShapeBounds() const {
  const Transform& t = transform();
  return OrientedBoxBounds(t.TransformPoint(center_), t.rotation(), Abs(Vector3::Scale(size_, t.lossyScale())) * 0.5f);
}

}  // namespace engine
