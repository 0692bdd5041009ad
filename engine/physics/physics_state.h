#pragma once
// What the world keeps per registered physics component (physics sources only). Owned by
// the component while it is registered; the world creates and destroys it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/vector3.h"
#include "engine/physics/collider_shape.h"

namespace engine {
class Collider;
class Component;
class Joint;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

// The user pointer of every Bullet object the world adds.
struct ObjectInfo {
  Collider* collider = nullptr;  // the collider owning the object (static, or a trigger riding a body)
  Rigidbody* body = nullptr;     // the body of a body object, or the body a trigger rides
  int layer = 0;                 // layer used for the collision matrix
  std::uint32_t queryLayers = 0;  // layer bits of the colliders inside, for queries
  bool trigger = false;
  bool dynamic = false;  // a simulated, non-kinematic body
};

struct ColliderState {
  ColliderShape shape;
  Vector3 shapeScale;
  bool shapeDirty = true;
  std::string problem;          // why the collider is inert, empty when it is not
  std::string reportedProblem;  // the problem last logged, so it is logged once
  std::unique_ptr<btCollisionObject> object;  // a static collider's, or a trigger's riding a body
  ObjectInfo info;
  Rigidbody* body = nullptr;
  btTransform poseInBody = btTransform::getIdentity();  // shape frame in the body object's unscaled frame
  std::uint64_t signature = 0;  // see ChainSignature; relative to the body for child colliders
  bool inWorld = false;
  std::uint32_t index = 0;  // place in the world's collider list (registration order)
  std::uint32_t watchSlot = 0;
};

struct BodyState {
  btEmptyShape empty;  // the shape of a body without colliders
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> colliders;  // attached, solid and trigger
  std::vector<Collider*> solids;     // by child index of the body's shape
  int riders = 0;                    // trigger colliders with their own objects
  int firstConcave = -1;
  btTransform offset = btTransform::getIdentity();  // centre-of-mass frame in the object's unscaled frame
  btTransform offsetInverse = btTransform::getIdentity();
  btVector3 inertia{1, 1, 1};  // principal moments for the body's mass
  ObjectInfo info;
  std::vector<Joint*> joints;
  std::uint64_t signature = 0;
  btVector3 preStepVelocity{0, 0, 0};
  int depth = 0;
  // In the Bullet world. A registered body is out of it ("parked") while it could affect
  // nothing: kinematic, without a usable collider, and not jointed to a dynamic body.
  bool inWorld = false;
  bool needsRebuild = false;
  bool moved = false;  // by MovePosition/MoveRotation in this step: write back although kinematic
  std::uint32_t index = 0;  // place in the world's body list (registration order)
  std::uint32_t watchSlot = 0;
  bool watched = false;  // its transform flags moves (not while parked without colliders)
};

struct JointState {
  std::unique_ptr<btTypedConstraint> constraint;
  Rigidbody* body = nullptr;
  Rigidbody* connected = nullptr;
  // Joint frames in the unscaled frames of the two objects (of the world without a
  // connected body), fixed when the joint first takes effect.
  btTransform frameInBody = btTransform::getIdentity();
  btTransform frameInConnected = btTransform::getIdentity();
  bool framesSet = false;
  bool reportedNoBody = false;
  bool inBullet = false;  // added to the Bullet world: only while both its bodies are in it
};

}  // namespace engine::detail
