#pragma once
// A ball joint with limits, as rag-doll limbs use: twist about axis between lowTwistLimit
// and highTwistLimit, swing about swingAxis up to swing1Limit and about the third axis up to
// swing2Limit (degrees, measured from the rest pose).
#include "engine/physics/joint.h"
#include "engine/physics/soft_joint_limit.h"

namespace engine {

class CharacterJoint : public Joint {
 public:
  Vector3 swingAxis() const { return swingAxis_; }
  void SetSwingAxis(const Vector3& value);
  SoftJointLimit lowTwistLimit() const { return lowTwistLimit_; }
  void SetLowTwistLimit(SoftJointLimit value);
  SoftJointLimit highTwistLimit() const { return highTwistLimit_; }
  void SetHighTwistLimit(SoftJointLimit value);
  SoftJointLimit swing1Limit() const { return swing1Limit_; }
  void SetSwing1Limit(SoftJointLimit value);
  SoftJointLimit swing2Limit() const { return swing2Limit_; }
  void SetSwing2Limit(SoftJointLimit value);

 protected:
  const char* typeName() const override { return "CharacterJoint"; }
  Vector3 secondaryAxis() const override { return swingAxis_; }
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& body, btRigidBody& connected,
                                                      const btTransform& frameInBody,
                                                      const btTransform& frameInConnected) const override;

 private:
  Vector3 swingAxis_ = Vector3::up;
  SoftJointLimit lowTwistLimit_{-20.0f};
  SoftJointLimit highTwistLimit_{70.0f};
  SoftJointLimit swing1Limit_{40.0f};
  SoftJointLimit swing2Limit_{40.0f};
};

}  // namespace engine
