#pragma once
// Conversions between the engine's math types and Bullet's, for the physics sources only.
// Both sides use the same component order and the same quaternion algebra, so a pose is the
// same numbers on both sides.
#include <btBulletDynamicsCommon.h>

#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }

inline btTransform ToBt(const Quaternion& rotation, const Vector3& position) {
  return btTransform(ToBt(rotation), ToBt(position));
}
// The unscaled frame of a Transform in the world.
inline btTransform RigidPose(const Transform& transform) {
  return ToBt(transform.rotation(), transform.position());
}
inline btTransform Translation(const Vector3& offset) {
  return btTransform(btQuaternion::getIdentity(), ToBt(offset));
}

}  // namespace engine::detail
