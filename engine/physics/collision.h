#pragma once
// What OnCollisionEnter/Stay/Exit receive: the other collider of the contact, its body, and
// the contact points seen from the receiving side. Valid during the callback; the pointers
// may read as destroyed objects if a callback destroyed them (check a Ref before keeping).
#include <vector>

#include "engine/core/vector3.h"
#include "engine/physics/contact_point.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
namespace detail {
class PhysicsWorldImpl;
}

class Collision {
 public:
  Collision() = default;
  Collision(Collider* other, Rigidbody* otherBody, std::vector<ContactPoint> contacts, Vector3 relativeVelocity,
            Vector3 impulse);

  Collider* collider() const { return collider_; }
  Rigidbody* rigidbody() const { return rigidbody_; }
  // The other body's object, or the other collider's when it has no body.
  GameObject* gameObject() const;
  Transform* transform() const;

  // This side's velocity relative to the other's just before the step, m/s.
  Vector3 relativeVelocity() const { return relativeVelocity_; }
  // Total impulse the solver applied to this side in the step, N·s.
  Vector3 impulse() const { return impulse_; }

  int contactCount() const { return static_cast<int>(contacts_.size()); }
  // Throws std::out_of_range outside 0 … contactCount() − 1.
  const ContactPoint& GetContact(int index) const;
  const std::vector<ContactPoint>& contacts() const { return contacts_; }

 private:
  friend class detail::PhysicsWorldImpl;  // refills one Collision per callback, keeping its storage

  Collider* collider_ = nullptr;
  Rigidbody* rigidbody_ = nullptr;
  std::vector<ContactPoint> contacts_;
  Vector3 relativeVelocity_;
  Vector3 impulse_;
};

}  // namespace engine
