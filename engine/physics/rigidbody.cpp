/*
 * Gives scripts control of a rigid body, either simulated by Bullet or, while it belongs to no
 * physics world, kept in plain fields. Velocity changes reach the Bullet body at once and wake it.
 * Forces and moves are only recorded on the component and queued with the world, whose next step
 * applies moves first, then forces, then simulates. Poses come from Bullet while the body is in
 * the simulation and from the Transform otherwise.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <sstream>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  // Without a current world the body stays unregistered, and the methods below fall back to its
  // fields and Transform.
  if (world_ == nullptr) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->impl().AddBody(*this);
  }
}

void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->impl().RemoveBody(*this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::SettingsChanged() {
  if (world_ != nullptr) world_->impl().BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float kilograms) {
  // The negated comparison also catches NaN, which would pass a plain test for kilograms <= 0.
  if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
    std::ostringstream message;
    message << "Physics: Rigidbody on '" << gameObject().name() << "' was given the mass " << kilograms
            << "; a mass must be positive, so 1e-7 kg is used.";
    Debug::LogWarning(message.str(), this);
    kilograms = 1e-7f;
  }
  mass_ = kilograms;
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool value) {
  // Setting the same value again must not reach the code below, which would wipe the velocities of
  // a body outside a world.
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  if (world_ != nullptr) {
    world_->impl().BodyMotionChanged(*this);
  } else {
    velocity_ = Vector3::zero;
    angularVelocity_ = Vector3::zero;
  }
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity_ = value;
  SettingsChanged();
}

void Rigidbody::SetDrag(float value) {
  drag_ = value;
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag_ = value;
  SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float value) { maxAngularVelocity_ = value; }

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints_ = value;
  SettingsChanged();
}

Vector3 Rigidbody::velocity() const {
  return state_ ? detail::FromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& value) {
  if (isKinematic_) return;
  if (state_) {
    state_->body->setLinearVelocity(detail::ToBt(value));
    // A sleeping body is not integrated, so without waking it the new velocity would have no
    // effect.
    state_->body->activate(true);
  } else {
    velocity_ = value;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return state_ ? detail::FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
  if (isKinematic_) return;
  if (state_) {
    state_->body->setAngularVelocity(detail::ToBt(radiansPerSecond));
    state_->body->activate(true);
  } else {
    angularVelocity_ = radiansPerSecond;
  }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // Adds the spin's share, angular velocity × lever arm: spinning at (0, 2, 0), a point at (1, 0,
  // 0) from the centre of mass gains (0, 0, -2).
  return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// A parked body (see BodyState::inWorld) is not kept posed in Bullet: its Transform is the truth.
Vector3 Rigidbody::position() const {
  if (!state_ || !state_->inWorld) return transform().position();
  // Bullet's frame sits at the centre of mass; offsetInverse leads back to the object's own frame,
  // as in the write-back after a step.
  return detail::FromBt((state_->body->getWorldTransform() * state_->offsetInverse).getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!state_ || !state_->inWorld) return transform().rotation();
  return detail::FromBt((state_->body->getWorldTransform() * state_->offsetInverse).getRotation());
}

Vector3 Rigidbody::worldCenterOfMass() const {
  // Parked means no solid collider, so the centre of mass is the object's origin.
  if (!state_ || !state_->inWorld) return transform().position();
  return detail::FromBt(state_->body->getWorldTransform().getOrigin());
}

Vector3 Rigidbody::inertiaTensor() const { return state_ ? detail::FromBt(state_->inertia) : Vector3::one; }

// Sums are kept per mode because the step scales each differently. For 2 kg and a 0.02 s step, a
// linear 10 adds 0.1 m/s as Force, 5 as Impulse, 10 as VelocityChange and 0.2 as Acceleration.
void Rigidbody::Accumulate(const Vector3& linear, const Vector3& angular, ForceMode mode) {
  // Without a simulation, or on a kinematic body, forces have nothing to act on.
  if (world_ == nullptr || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      pending_.force += linear;
      pending_.torque += angular;
      break;
    case ForceMode::Impulse:
      pending_.impulse += linear;
      pending_.angularImpulse += angular;
      break;
    case ForceMode::VelocityChange:
      pending_.velocityChange += linear;
      pending_.angularVelocityChange += angular;
      break;
    case ForceMode::Acceleration:
      pending_.acceleration += linear;
      pending_.angularAcceleration += angular;
      break;
  }
  // Only the first call since the last step queues the body; later ones just add to the sums.
  if (!hasPending_) {
    hasPending_ = true;
    world_->impl().BodyForcesQueued(*this);
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) { Accumulate(force, Vector3::zero, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) { Accumulate(Vector3::zero, torque, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
  // The lever arm uses the centre of mass at the time of the call, not at the step. A force whose
  // line passes through it gives no torque.
  Accumulate(force, Vector3::Cross(worldPosition - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  // Pushes the centre of mass; the original engine pushes the nearest point of the
  // colliders, which adds some spin this leaves out.
  const Vector3 source = explosionPosition - Vector3::up * upwardsModifier;
  // Measured from the lowered source, so upwardsModifier changes the distance and falloff as well
  // as the direction.
  const Vector3 away = worldCenterOfMass() - source;
  const float distance = away.magnitude();
  if (explosionRadius > 0.0f && distance > explosionRadius) return;
  // Falls linearly to zero at the radius: at distance 4 of 10, a force of 100 pushes with 60. A
  // radius of zero or less means no limit and no falloff.
  const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
  // At the source itself there is no direction to normalise, so the push goes straight up.
  const Vector3 direction = distance > Vector3::kEpsilon ? away / distance : Vector3::up;
  AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (world_ == nullptr) {
    transform().SetPosition(position);
    return;
  }
  // A later call before the step replaces this target, and position() keeps returning the old pose
  // until then. The step turns the move into a velocity for a kinematic body, but simply places a
  // dynamic one there.
  movePosition_ = position;
  hasMovePosition_ = true;
  world_->impl().BodyMoveQueued(*this);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (world_ == nullptr) {
    transform().SetRotation(rotation);
    return;
  }
  moveRotation_ = rotation;
  hasMoveRotation_ = true;
  world_->impl().BodyMoveQueued(*this);
}

void Rigidbody::WakeUp() {
  if (state_) state_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (!state_ || isKinematic_) return;
  // Cleared so that the body doesn't resume its old motion when woken. Forces already queued are
  // kept, and applying them wakes it again.
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
  state_->body->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const { return state_ && !isKinematic_ && !state_->body->isActive(); }

}  // namespace engine
