#pragma once
// Base of the shapes an object collides with. A collider belongs to the nearest enabled
// Rigidbody on its object or above it (it moves with that body and adds to its shape);
// without one it is static and follows its Transform. Its size follows the Transform's
// lossy scale. A collider whose parameters cannot make a shape logs an error naming the fix
// and takes no part in the simulation until they are corrected. Without a PhysicsWorld in
// the scene colliders are inert.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/bounds.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderShape;
struct ColliderState;
class PhysicsWorldImpl;
}  // namespace detail

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);

  // World-space box around the collider; empty while it is disabled, inactive or unusable.
  Bounds bounds() const;
  Vector3 ClosestPointOnBounds(const Vector3& position) const { return bounds().ClosestPoint(position); }

  // The body this collider is part of, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

 protected:
  Collider();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Setters of the shape parameters call this so the simulation picks the change up.
  void ShapeChanged();

  // "BoxCollider", … for messages.
  virtual const char* typeName() const = 0;
  // Why the parameters cannot make a shape, saying what to change; empty when they can.
  virtual std::string Problem() const = 0;
  // The shape at the given lossy scale, centred on ShapeOffset; an empty result for a
  // degenerate (zero) scale.
  virtual detail::ColliderShape BuildShape(const Vector3& scale) const = 0;
  // Where the shape's centre sits, in the object's local axes scaled by scale.
  virtual Vector3 ShapeOffset(const Vector3& scale) const = 0;
  // Bounds of the shape on an enabled collider.
  virtual Bounds ShapeBounds() const = 0;

  // World box around a box of halfExtents centred at center and turned by rotation.
  static Bounds OrientedBoxBounds(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);

 private:
  friend class detail::PhysicsWorldImpl;

  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;  // the world it is registered in, null while inert
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
