#pragma once
// Base of the joints that tie the Rigidbody on their object to connectedBody (or to a fixed
// point in the world when there is none). anchor and axis are in the object's local space.
// The pose the two bodies have when the joint first takes effect is its rest pose. The joint
// waits while either body is not simulated, and lets go when the connected body is destroyed.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/physics/rigidbody.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;

namespace detail {
struct JointState;
class PhysicsWorldImpl;
}  // namespace detail

class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* body);
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(const Vector3& value);
  Vector3 axis() const { return axis_; }
  void SetAxis(const Vector3& value);
  // Whether the two bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool value);

 protected:
  Joint();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Setters call this so the constraint is rebuilt.
  void ConfigurationChanged();

  virtual const char* typeName() const = 0;
  // Second axis of the joint frame (made perpendicular to axis).
  virtual Vector3 secondaryAxis() const { return Vector3::up; }
  // The Bullet constraint; frames are in the bodies' centre-of-mass frames, x along axis and
  // y along the secondary axis.
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& body, btRigidBody& connected,
                                                              const btTransform& frameInBody,
                                                              const btTransform& frameInConnected) const = 0;

 private:
  friend class detail::PhysicsWorldImpl;

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_ = Vector3::zero;
  Vector3 axis_ = Vector3::right;
  bool enableCollision_ = false;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::JointState> state_;
};

}  // namespace engine
