/*
 * Puts a joint into the current physics world when it is enabled and takes it out of the world it
 * belongs to when it is disabled or destroyed. The setters store their value first and then notify
 * that world, so it reads the new configuration.
 */
#include "engine/physics/joint.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::OnEnable() {
  if (world_ == nullptr) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->impl().AddJoint(*this);
  }
}

void Joint::OnDisable() {
  if (world_ != nullptr) world_->impl().RemoveJoint(*this);
}

void Joint::OnDestroy() { OnDisable(); }

void Joint::ConfigurationChanged() {
  if (world_ != nullptr) world_->impl().JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  ConfigurationChanged();
}

void Joint::SetAnchor(const Vector3& value) {
  anchor_ = value;
  ConfigurationChanged();
}

void Joint::SetAxis(const Vector3& value) {
  axis_ = value;
  ConfigurationChanged();
}

void Joint::SetEnableCollision(bool value) {
  enableCollision_ = value;
  ConfigurationChanged();
}

}  // namespace engine
