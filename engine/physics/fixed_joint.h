#pragma once
// Holds the connected body (or the world) in the pose it had relative to this body when the
// joint took effect.
#include "engine/physics/joint.h"

namespace engine {

class FixedJoint : public Joint {
 protected:
  const char* typeName() const override { return "FixedJoint"; }
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& body, btRigidBody& connected,
                                                      const btTransform& frameInBody,
                                                      const btTransform& frameInConnected) const override;
};

}  // namespace engine
