/*
 * Supplies the Bullet constraint that locks two bodies together, using the joint frames exactly as
 * given, with no limits or axes of its own to add.
 */
#include "engine/physics/fixed_joint.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& body, btRigidBody& connected,
                                                                const btTransform& frameInBody,
                                                                const btTransform& frameInConnected) const {
  return std::make_unique<btFixedConstraint>(body, connected, frameInBody, frameInConnected);
}

}  // namespace engine
