#include <cmath>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

class RagdollTest : public PhysicsTest {
 protected:
  struct Part {
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;
    CharacterJoint* joint = nullptr;
    Vector3 anchorOnParent;  // the joint's anchor in the parent part's local space
  };

  // A pelvis with two legs of thigh and shin, jointed at hips and knees, under a root that
  // carries no body (as a contestant's skeleton). Kinematic, colliders off, as animated.
  void BuildRagdoll(const Vector3& at) {
    root = &Object("Contestant", at);
    GameObject& pelvis = Object("Pelvis", at + Vector3(0, 1, 0), &root->transform());
    AddPart(pelvis, nullptr, [](GameObject& o) -> Collider& {
      auto& box = o.AddComponent<BoxCollider>();
      box.SetSize(Vector3(0.4f, 0.2f, 0.2f));
      return box;
    });
    for (float side : {-0.12f, 0.12f}) {
      GameObject& thigh = Object("Thigh", at + Vector3(side, 0.9f, 0), &pelvis.transform());
      AddPart(thigh, parts.front().body, Leg);
      GameObject& shin = Object("Shin", at + Vector3(side, 0.45f, 0), &thigh.transform());
      AddPart(shin, parts.back().body, Leg);
    }
  }

  static Collider& Leg(GameObject& o) {
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.06f);
    capsule.SetHeight(0.44f);
    capsule.SetCenter(Vector3(0, -0.22f, 0));
    return capsule;
  }

  template <class Build>
  void AddPart(GameObject& object, Rigidbody* parent, Build build) {
    Part part;
    part.body = &object.AddComponent<Rigidbody>();
    part.body->SetIsKinematic(true);
    part.collider = &build(object);
    part.collider->SetEnabled(false);
    if (parent != nullptr) {
      part.joint = &object.AddComponent<CharacterJoint>();
      part.joint->SetConnectedBody(parent);
      part.joint->SetAxis(Vector3::right);
      part.joint->SetSwingAxis(Vector3::forward);
      part.anchorOnParent = parent->transform().InverseTransformPoint(object.transform().position());
    }
    parts.push_back(part);
  }

  // The largest gap between the two ends of any joint (m).
  float WorstJointGap() const {
    float worst = 0;
    for (const Part& part : parts) {
      if (part.joint == nullptr) continue;
      const Vector3 own = part.body->transform().position();
      const Vector3 onParent = part.joint->connectedBody()->transform().TransformPoint(part.anchorOnParent);
      worst = Mathf::Max(worst, Vector3::Distance(own, onParent));
    }
    return worst;
  }

  // What the game's rag-doll switch does.
  void SetRagdoll(bool on) {
    for (Part& part : parts) {
      part.body->SetVelocity(Vector3::zero);
      part.body->SetIsKinematic(!on);
      part.collider->SetEnabled(on);
    }
  }

  GameObject* root = nullptr;
  std::vector<Part> parts;
};

TEST_F(RagdollTest, KinematicRagdollSwitchedToDynamicStartsAtRestAndFallsInOnePiece) {
  Ground();
  BuildRagdoll(Vector3(0, 1, 0));
  // Animated while kinematic: the root runs forward, and the pelvis (with the legs below
  // it) is moved by the body, which gives it a velocity.
  Rigidbody& pelvis = *parts.front().body;
  for (int frame = 0; frame < 10; ++frame) {
    root->transform().Translate(Vector3(0, 0, 0.1f));
    pelvis.MovePosition(pelvis.transform().position() + Vector3(0, 0, 0.05f));
    world.Frame();
  }
  EXPECT_NEAR(pelvis.position().z, 1.5f, 1e-4f);
  EXPECT_NEAR(pelvis.velocity().z, 2.5f, 1e-3f);
  std::vector<float> heights;
  for (const Part& part : parts) heights.push_back(part.body->transform().position().y);

  SetRagdoll(true);
  for (const Part& part : parts) {
    EXPECT_EQ(part.body->velocity(), Vector3::zero);
    EXPECT_EQ(part.body->angularVelocity(), Vector3::zero);
  }
  world.Frame();
  for (const Part& part : parts) {
    EXPECT_NEAR(part.body->velocity().y, -9.81f * 0.02f, 0.02f) << part.body->gameObject().name();
    EXPECT_NEAR(part.body->velocity().z, 0.0f, 0.02f) << part.body->gameObject().name();
  }

  world.Seconds(2);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_LT(parts[i].body->transform().position().y, heights[i] - 0.2f) << parts[i].body->gameObject().name();
    EXPECT_GT(parts[i].body->transform().position().y, 0.0f);
  }
  EXPECT_LT(WorstJointGap(), 0.03f);

  // And back: kinematic again, the parts stop where they are.
  SetRagdoll(false);
  const Vector3 resting = pelvis.transform().position();
  world.Seconds(0.5);
  EXPECT_EQ(pelvis.transform().position(), resting);
}

// An animated rag-doll can touch nothing, so it costs the simulation nothing until it is
// switched on: one ground object, then the ground and five parts held by four joints.
TEST_F(RagdollTest, ARagdollTakesPartInTheSimulationOnlyWhileItIsOn) {
  Ground();
  BuildRagdoll(Vector3(0, 1, 0));
  for (int frame = 0; frame < 3; ++frame) {
    root->transform().Translate(Vector3(0, 0, 0.1f));
    world.Frame();
  }
  EXPECT_EQ(physics.simulatedObjectCount(), 1);
  EXPECT_EQ(physics.simulatedJointCount(), 0);
  // Parked parts still answer from where the animation put them.
  EXPECT_NEAR(parts.front().body->position().z, 0.3f, 1e-5f);

  SetRagdoll(true);
  world.Frame();
  EXPECT_EQ(physics.simulatedObjectCount(), 6);
  EXPECT_EQ(physics.simulatedJointCount(), 4);
  world.Seconds(1);
  EXPECT_LT(WorstJointGap(), 0.03f);

  SetRagdoll(false);
  world.Frame();
  EXPECT_EQ(physics.simulatedObjectCount(), 1);
  EXPECT_EQ(physics.simulatedJointCount(), 0);

  // On again, from wherever the parts were left: jointed as before.
  SetRagdoll(true);
  world.Seconds(1);
  EXPECT_EQ(physics.simulatedJointCount(), 4);
  EXPECT_LT(WorstJointGap(), 0.03f);
}

// A kinematic body without colliders still matters when a dynamic body hangs from it.
TEST_F(RagdollTest, AKinematicAnchorWithoutCollidersStillHoldsTheBodyJointedToIt) {
  auto& anchor = Object("Anchor", Vector3(0, 3, 0)).AddComponent<Rigidbody>();
  anchor.SetIsKinematic(true);
  GameObject& weight = Object("Weight", Vector3(0, 2.5f, 0));
  weight.AddComponent<SphereCollider>().SetRadius(0.1f);
  weight.AddComponent<Rigidbody>();
  auto& joint = weight.AddComponent<FixedJoint>();
  joint.SetConnectedBody(&anchor);
  world.Seconds(1);
  EXPECT_LT(Vector3::Distance(weight.transform().position(), Vector3(0, 2.5f, 0)), 0.02f);
  EXPECT_EQ(physics.simulatedJointCount(), 1);

  // Let go: the weight falls, and the anchor, jointed to nothing, leaves the simulation.
  Destroy(&joint);
  world.Seconds(0.5);
  EXPECT_LT(weight.transform().position().y, 1.5f);
  EXPECT_EQ(physics.simulatedJointCount(), 0);
  EXPECT_EQ(physics.simulatedObjectCount(), 1);
}

// What a dead contestant gets after a while: its joints, bodies and colliders destroyed,
// last to first, leaving a corpse that no longer moves or gets hit.
TEST_F(RagdollTest, RemovingTheRagdollLeavesAStillCorpse) {
  Ground();
  BuildRagdoll(Vector3(0, 0.5f, 0));
  SetRagdoll(true);
  world.Seconds(1);
  const Transform& pelvis = parts.front().body->transform();

  std::vector<Component*> physical;
  for (Joint* joint : root->GetComponentsInChildren<Joint>()) physical.push_back(joint);
  for (Collider* collider : root->GetComponentsInChildren<Collider>()) physical.push_back(collider);
  for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>()) physical.push_back(body);
  ASSERT_EQ(physical.size(), 14u);
  for (auto it = physical.rbegin(); it != physical.rend(); ++it) Destroy(*it);
  world.Frame();

  std::vector<Vector3> pose;
  for (Transform* t : root->GetComponentsInChildren<Transform>()) pose.push_back(t->position());
  world.Seconds(1);
  std::size_t i = 0;
  for (Transform* t : root->GetComponentsInChildren<Transform>()) EXPECT_EQ(t->position(), pose[i++]);
  for (Collider* near : Physics::OverlapSphere(pelvis.position(), 0.5f)) {
    EXPECT_EQ(near->gameObject().name(), "Ground");
  }

  Destroy(root);
  world.Frame();
  EXPECT_EQ(scene().Find("Contestant"), nullptr);
}

struct TwistCase {
  const char* name;
  Vector3 torque;        // N·m about world axes; the joint axis is x, the swing axis y
  Vector3 measuredAxis;  // the axis whose turn is read
  float limitDegrees;
};

class JointLimitTest : public PhysicsTest, public ::testing::WithParamInterface<TwistCase> {};

// A bar hangs on a joint to the world; a steady torque turns it until the limit holds it.
TEST_P(JointLimitTest, CharacterJointStopsTheTurnAtItsLimit) {
  GameObject& bar = Object("Bar", Vector3(0, 3, 0));
  bar.AddComponent<BoxCollider>().SetSize(Vector3(0.2f, 0.2f, 0.6f));
  auto& body = bar.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetAngularDrag(2);
  auto& joint = bar.AddComponent<CharacterJoint>();
  joint.SetAxis(Vector3::right);
  joint.SetSwingAxis(Vector3::up);
  joint.SetLowTwistLimit({-10});
  joint.SetHighTwistLimit({60});
  joint.SetSwing1Limit({30});
  joint.SetSwing2Limit({15});

  for (int frame = 0; frame < 150; ++frame) {
    body.AddTorque(GetParam().torque);
    world.Frame();
  }

  float angle = 0;
  Vector3 axis;
  bar.transform().rotation().ToAngleAxis(angle, axis);
  if (Vector3::Dot(axis, GetParam().measuredAxis) < 0) {
    angle = -angle;
    axis = -axis;
  }
  EXPECT_NEAR(angle, GetParam().limitDegrees, 4.0f);
  EXPECT_GT(Vector3::Dot(axis, GetParam().measuredAxis), 0.95f) << axis;
  EXPECT_LT(Vector3::Distance(bar.transform().position(), Vector3(0, 3, 0)), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, JointLimitTest,
    ::testing::Values(TwistCase{"TwistUp", Vector3(0.2f, 0, 0), Vector3::right, 60},
                      TwistCase{"TwistDown", Vector3(-0.2f, 0, 0), Vector3::right, -10},
                      TwistCase{"SwingAboutTheSwingAxis", Vector3(0, 0.2f, 0), Vector3::up, 30},
                      TwistCase{"SwingAboutTheThirdAxis", Vector3(0, 0, -0.2f), Vector3::forward, -15}),
    [](const ::testing::TestParamInfo<TwistCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FixedJointHoldsTheConnectedBodyInItsPose) {
  Ground();
  GameObject& base = Object("Base", Vector3(0, 0.25f, 0));
  base.AddComponent<BoxCollider>().SetSize(Vector3(1, 0.5f, 1));
  auto& baseBody = base.AddComponent<Rigidbody>();
  baseBody.SetMass(50);
  GameObject& arm = Object("Arm", Vector3(0.9f, 0.6f, 0));
  arm.AddComponent<BoxCollider>().SetSize(Vector3(0.8f, 0.1f, 0.1f));
  arm.AddComponent<Rigidbody>();
  arm.AddComponent<FixedJoint>().SetConnectedBody(&baseBody);

  world.Seconds(1.5);

  const Vector3 relative = base.transform().InverseTransformPoint(arm.transform().position());
  EXPECT_LT(Vector3::Distance(relative, Vector3(0.9f, 0.35f, 0)), 0.02f) << relative;
  EXPECT_LT(Quaternion::Angle(base.transform().rotation(), arm.transform().rotation()), 2.0f);
}

TEST_F(PhysicsTest, JointLetsGoWhenItsConnectedBodyIsDestroyed) {
  GameObject& anchor = Object("Anchor", Vector3(0, 5, 0));
  auto& anchorBody = anchor.AddComponent<Rigidbody>();
  anchorBody.SetIsKinematic(true);
  GameObject& weight = Object("Weight", Vector3(0, 4, 0));
  weight.AddComponent<SphereCollider>().SetRadius(0.2f);
  weight.AddComponent<Rigidbody>();
  weight.AddComponent<FixedJoint>().SetConnectedBody(&anchorBody);
  world.Seconds(0.5);
  EXPECT_NEAR(weight.transform().position().y, 4, 0.01f);

  Destroy(&anchor);
  world.Seconds(0.5);
  EXPECT_LT(weight.transform().position().y, 3.0f);
}

}  // namespace
}  // namespace physics_test
