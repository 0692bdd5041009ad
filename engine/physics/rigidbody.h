#pragma once
// A simulated body. The colliders on its object and below it (down to the next Rigidbody)
// make its shape; its centre of mass and inertia come from them. A dynamic body is moved by
// the simulation, which writes its world pose back to the Transform after every fixed step
// (the scale is left alone); a kinematic body follows its Transform, or MovePosition and
// MoveRotation, and pushes dynamic bodies without being pushed. Moving the Transform of a
// dynamic body teleports it. Forces and torques are gathered and applied at the next fixed
// step. Angular quantities are in radians.
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/rigidbody_constraints.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct BodyState;
class PhysicsWorldImpl;
}  // namespace detail

class Rigidbody : public Behaviour {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  // kilograms; a non-positive mass is raised to a tiny positive one (logged).
  void SetMass(float kilograms);
  bool isKinematic() const { return isKinematic_; }
  // Switching keeps the body, its colliders and its joints, and starts it from rest.
  void SetIsKinematic(bool value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  // Linear and angular drag, per second: velocity shrinks by e^(−drag) each second.
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  // rad/s; faster spins are slowed to this.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float value);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints value);

  // Of the centre of mass, m/s. Setting it on a kinematic body does nothing.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& value);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& radiansPerSecond);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // Pose of the body's object as the simulation has it.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 worldCenterOfMass() const;
  // Principal moments of inertia, kg·m², about the centre of mass.
  Vector3 inertiaTensor() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
  // A push away from explosionPosition, falling off linearly to nothing at explosionRadius
  // (no fall-off for a radius of 0); upwardsModifier lowers the apparent centre (metres).
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // Moves a kinematic body there during the next step, so it pushes what it meets; a
  // dynamic body is teleported.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::PhysicsWorldImpl;

  // Gathered until the next step; linear in N, N·s, m/s, m/s², angular likewise.
  struct PendingForces {
    Vector3 force, impulse, velocityChange, acceleration;
    Vector3 torque, angularImpulse, angularVelocityChange, angularAcceleration;
  };

  void Accumulate(const Vector3& linear, const Vector3& angular, ForceMode mode);
  void SettingsChanged();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // Kept here while the body is not simulated.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  PendingForces pending_;
  bool hasPending_ = false;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
