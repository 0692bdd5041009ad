#include "engine/physics/character_joint.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/mathf.h"

namespace engine {

void CharacterJoint::SetSwingAxis(const Vector3& value) {
  swingAxis_ = value;
  ConfigurationChanged();
}

void CharacterJoint::SetLowTwistLimit(SoftJointLimit value) {
  lowTwistLimit_ = value;
  ConfigurationChanged();
}

void CharacterJoint::SetHighTwistLimit(SoftJointLimit value) {
  highTwistLimit_ = value;
  ConfigurationChanged();
}

void CharacterJoint::SetSwing1Limit(SoftJointLimit value) {
  swing1Limit_ = value;
  ConfigurationChanged();
}

void CharacterJoint::SetSwing2Limit(SoftJointLimit value) {
  swing2Limit_ = value;
  ConfigurationChanged();
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& body, btRigidBody& connected,
                                                                    const btTransform& frameInBody,
                                                                    const btTransform& frameInConnected) const {
  const float low = std::min(lowTwistLimit_.limit, highTwistLimit_.limit);
  const float high = std::max(lowTwistLimit_.limit, highTwistLimit_.limit);
  // Bullet limits the twist symmetrically about its frames; turning the body's frame back by
  // the middle of the range makes a lopsided range. Bullet measures the swing in the
  // connected body's frame, which stays as it was.
  const btScalar middle = (low + high) * 0.5f * Mathf::Deg2Rad;
  btTransform turned = frameInBody;
  turned.setBasis(frameInBody.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -middle)));
  auto constraint = std::make_unique<btConeTwistConstraint>(body, connected, turned, frameInConnected);
  // Bullet's frame: twist about x, swing span 2 about y (the swing axis), swing span 1 about z.
  auto span = [](float degrees) { return btScalar(Mathf::Clamp(std::abs(degrees), 0.0f, 180.0f) * Mathf::Deg2Rad); };
  constraint->setLimit(span(swing2Limit_.limit), span(swing1Limit_.limit), (high - low) * 0.5f * Mathf::Deg2Rad);
  return constraint;
}

}  // namespace engine
