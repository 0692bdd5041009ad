/*
 * Links a collider's lifecycle to the physics world: enabling registers it, disabling or
 * destroying removes it, and parameter changes are passed on while it is registered. world_
 * decides whether there is anything to notify, and state_ whether the simulation can answer for
 * the attached body.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() = default;
// Defined here because the header only forward-declares ColliderState, which unique_ptr must see
// complete to delete.
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

Bounds Collider::bounds() const {
  // Problem comes first, so ShapeBounds can count on usable parameters.
  if (!isActiveAndEnabled() || !Problem().empty()) return Bounds();
  return ShapeBounds();
}

Rigidbody* Collider::attachedRigidbody() const {
  // A null body here is a real answer: the collider is static.
  if (state_) return state_->body;
  // Not simulated: answer as the simulation would place it.
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    // A disabled body is passed over and the search goes on upwards.
    if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body != nullptr && body->isActiveAndEnabled()) {
      return body;
    }
  }
  return nullptr;
}

void Collider::OnEnable() {
  if (world_ == nullptr) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->impl().AddCollider(*this);
  }
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->impl().RemoveCollider(*this);
}

void Collider::OnDestroy() { OnDisable(); }

void Collider::ShapeChanged() {
  if (world_ != nullptr) world_->impl().ColliderChanged(*this);
}

Bounds Collider::OrientedBoxBounds(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
  const Vector3 x = rotation * Vector3::right;
  const Vector3 y = rotation * Vector3::up;
  const Vector3 z = rotation * Vector3::forward;
  // Absolute values stop opposite axis contributions from cancelling: half extents of 1 turned 45
  // degrees about z reach about 1.414 along x and y.
  const Vector3 extents(std::fabs(x.x) * halfExtents.x + std::fabs(y.x) * halfExtents.y + std::fabs(z.x) * halfExtents.z,
                        std::fabs(x.y) * halfExtents.x + std::fabs(y.y) * halfExtents.y + std::fabs(z.y) * halfExtents.z,
                        std::fabs(x.z) * halfExtents.x + std::fabs(y.z) * halfExtents.y + std::fabs(z.z) * halfExtents.z);
  return Bounds(center, extents * 2.0f);
}

}  // namespace engine
