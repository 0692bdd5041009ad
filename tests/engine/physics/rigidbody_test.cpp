/*
 * Drops, pushes and teleports rigid bodies in a simulated world, then checks their poses,
 * velocities and collider ownership. Two tables drive the parameterised suites: a LandingCase
 * builds a body that falls to the ground, a ForceCase pushes a weightless box, and one shared test
 * per suite advances the world and compares. Expected numbers rest on a 0.02 s step and 9.81 m/s²
 * gravity, so a change to either needs new values here.
 */
#include <functional>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// ---- landing ----------------------------------------------------------------------------

struct LandingCase {
  // Becomes the test's suffix through the lambda that closes the table, so it must be unique
  // within the suite and made of letters, digits or underscores.
  const char* name;
  // Builds the falling body on `object` (already at the drop height) and returns the
  // Transform that should come to rest at restHeight.
  std::function<Transform&(PhysicsTest&, GameObject& object)> build;
  // World y of the watched transform's origin at rest, so it depends on how far the shape reaches
  // below that origin.
  float restHeight;
};

class LandingTest : public PhysicsTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, FallingBodyComesToRestOnAStaticBox) {
  Ground();
  GameObject& object = Object("Faller", Vector3(0.3f, 2.5f, -0.2f));
  Transform& watched = GetParam().build(*this, object);
  // Read after build, because a case may set the scale itself; the comparison below catches a pose
  // write-back that alters it.
  const Vector3 scaleBefore = watched.localScale();

  // The longest drop in the table is 2.5 m and takes √(2 × 2.5 / 9.81) ≈ 0.71 s, which leaves well
  // over a second to settle.
  world.Seconds(2.5);

  EXPECT_NEAR(watched.position().y, GetParam().restHeight, 0.02f);
  EXPECT_NEAR(watched.position().x, 0.3f, 0.05f);
  // The body may sit on a child, as in ChildOfAScaledParent, so the search covers the object and
  // what hangs below it.
  EXPECT_LT(object.GetComponentInChildren<Rigidbody>()->velocity().magnitude(), 0.05f);
  EXPECT_EQ(watched.localScale(), scaleBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LandingTest,
    ::testing::Values(
        LandingCase{"Box",
                    [](PhysicsTest&, GameObject& o) -> Transform& {
                      o.AddComponent<Rigidbody>();
                      o.AddComponent<BoxCollider>();
                      return o.transform();
                    },
                    0.5f},
        LandingCase{"Sphere",
                    [](PhysicsTest&, GameObject& o) -> Transform& {
                      // Collider first, then body, the reverse of the box case: a body added later
                      // must pick up a collider that already exists.
                      o.AddComponent<SphereCollider>().SetRadius(0.25f);
                      o.AddComponent<Rigidbody>();
                      return o.transform();
                    },
                    0.25f},
        LandingCase{"CapsuleLyingAlongX",
                    [](PhysicsTest&, GameObject& o) -> Transform& {
                      o.AddComponent<Rigidbody>();
                      auto& capsule = o.AddComponent<CapsuleCollider>();
                      capsule.SetRadius(0.2f);
                      capsule.SetHeight(1.5f);
                      // Direction 0 lays the long axis along x, so the rest height is the 0.2
                      // radius and the 1.5 height plays no part in it.
                      capsule.SetDirection(0);
                      return o.transform();
                    },
                    0.2f},
        LandingCase{"ConvexMesh",
                    [](PhysicsTest&, GameObject& o) -> Transform& {
                      o.AddComponent<Rigidbody>();
                      auto& mesh = o.AddComponent<MeshCollider>();
                      mesh.SetConvex(true);
                      mesh.SetSharedMesh(CubeMesh(0.6f));
                      return o.transform();
                    },
                    0.3f},
        // The centre of mass sits in the box, not at the object's origin.
        LandingCase{"BoxAboveItsOrigin",
                    [](PhysicsTest&, GameObject& o) -> Transform& {
                      o.AddComponent<Rigidbody>();
                      // Raised by half its height, the unit box spans y 0 to 1 above the origin,
                      // so the origin itself ends at floor level.
                      o.AddComponent<BoxCollider>().SetCenter(Vector3(0, 0.5f, 0));
                      return o.transform();
                    },
                    0.0f},
        // A body under a scaled parent: the shape follows the lossy scale, and writing the
        // world pose back leaves the local scale alone.
        LandingCase{"ChildOfAScaledParent",
                    [](PhysicsTest& test, GameObject& o) -> Transform& {
                      // In y the scales multiply to 2 × 0.5 = 1, so the box of size 1 stands 1 m
                      // tall and rests at 0.5. If the parent's scale were ignored it would rest at
                      // 0.25.
                      o.transform().SetLocalScale(Vector3(2, 2, 2));
                      GameObject& child = test.Object("Child", o.transform().position(), &o.transform());
                      child.transform().SetLocalScale(Vector3(1, 0.5f, 1));
                      child.AddComponent<Rigidbody>();
                      child.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 1, 0.5f));
                      // The parent has no body and stays at the drop height; the child is what
                      // falls.
                      return child.transform();
                    },
                    0.5f},
        // Two child boxes of one body make one compound shape.
        LandingCase{"CompoundOfChildColliders",
                    [](PhysicsTest& test, GameObject& o) -> Transform& {
                      o.AddComponent<Rigidbody>();
                      // Each box reaches 0.1 − 0.2 = −0.1 below the body's origin, hence the rest
                      // height of 0.1. Placing them evenly at ±0.6 keeps the body from tipping.
                      for (float x : {-0.6f, 0.6f}) {
                        test.Object("Bell", o.transform().position() + Vector3(x, 0.1f, 0), &o.transform())
                            .AddComponent<BoxCollider>()
                            .SetSize(Vector3(0.4f, 0.4f, 0.4f));
                      }
                      return o.transform();
                    },
                    0.1f}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ChildCollidersBelongToTheNearestRigidbodyAbove) {
  GameObject& root = Object("Root", Vector3(0, 0, 5));
  auto& body = root.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  GameObject& arm = Object("Arm", Vector3(0, 0, 5), &root.transform());
  auto& armBox = arm.AddComponent<BoxCollider>();
  GameObject& hand = Object("Hand", Vector3(0, 0, 8), &arm.transform());
  auto& handBox = hand.AddComponent<BoxCollider>();
  EXPECT_EQ(armBox.attachedRigidbody(), &body);
  EXPECT_EQ(handBox.attachedRigidbody(), &body);

  // A body on the hand itself is nearer than the root's, so it takes over the hand's box while the
  // arm's box stays with the root.
  auto& handBody = hand.AddComponent<Rigidbody>();
  handBody.SetIsKinematic(true);
  EXPECT_EQ(handBox.attachedRigidbody(), &handBody);
  RaycastHit hit;
  // The arm's unit box starts at z = 4.5, in front of the hand at z = 8, so the ray meets the arm
  // first. No frame has run, so queries must see the components at once.
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
  EXPECT_EQ(hit.collider, &armBox);
  EXPECT_EQ(hit.rigidbody, &body);
  // With a body attached, the hit reports the body's transform rather than the collider's; once
  // the body is gone, the last check expects the arm's own.
  EXPECT_EQ(hit.transform, &root.transform());

  // A disabled body no longer counts as the nearest one, so the hand's box falls back to the
  // root's body.
  handBody.SetEnabled(false);
  EXPECT_EQ(handBox.attachedRigidbody(), &body);
  DestroyImmediate(&body);
  EXPECT_EQ(armBox.attachedRigidbody(), nullptr);
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, &arm.transform());
}

// ---- forces -----------------------------------------------------------------------------

struct ForceCase {
  const char* name;
  // Runs once, after the body is set up and before the first step; what it applies must show up in
  // the velocities after that step.
  std::function<void(Rigidbody&)> push;
  Vector3 velocity;         // m/s after one step
  Vector3 angularVelocity;  // rad/s after one step
  // Set before the collider and the body are added, so the body starts out turned.
  Quaternion rotation = Quaternion::identity;
};

class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// A 1 × 2 × 3 m box of 6 kg: principal moments m/12 (y²+z², x²+z², x²+y²) = (6.5, 5, 2.5).
TEST_P(ForceTest, ForcesAndTorquesChangeVelocitiesByTheRightAmounts) {
  GameObject& object = Object("Box", Vector3(0, 10, 0));
  object.transform().SetRotation(GetParam().rotation);
  object.AddComponent<BoxCollider>().SetSize(Vector3(1, 2, 3));
  auto& body = object.AddComponent<Rigidbody>();
  body.SetMass(6);
  // Without gravity or angular drag, the push is what sets the velocities compared below.
  body.SetUseGravity(false);
  body.SetAngularDrag(0);
  // Asserted first because the torque rows divide by these moments; with a wrong tensor their
  // failures would mislead.
  ASSERT_EQ(body.inertiaTensor(), Vector3(6.5f, 5, 2.5f));

  GetParam().push(body);
  world.Frame();

  EXPECT_EQ(body.velocity(), GetParam().velocity) << body.velocity();
  EXPECT_EQ(body.angularVelocity(), GetParam().angularVelocity) << body.angularVelocity();
  // The second step runs without a new push: a force that was still being applied would move the
  // box further than velocity × 0.02, which is 0.01 m in x for the Impulse row.
  const Vector3 before = object.transform().position();
  world.Frame();
  EXPECT_EQ(object.transform().position(), before + GetParam().velocity * 0.02f);
}

// The turn swaps the x and z moments in world space to 2.5 and 6.5, so the torque (2.5, 0, 6.5)
// gives (1, 0, 1). Ignoring the rotation would give about (0.38, 0, 2.6).
const Quaternion kQuarterTurn = Quaternion::AngleAxis(90, Vector3::up);

// The modes differ in what they divide by, here with 6 kg and 0.02 s. Impulse: 3 / 6 = 0.5 m/s.
// VelocityChange: taken as it is. The default force: 300 × 0.02 / 6 = 1 m/s. Acceleration: 50 ×
// 0.02 = 1 m/s. Torque impulses divide by the moment of their axis instead: 1.3 / 6.5 = 1 / 5 =
// 0.5 / 2.5 = 0.2 rad/s.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceTest,
    ::testing::Values(
        ForceCase{"Impulse", [](Rigidbody& b) { b.AddForce(Vector3(3, 0, -6), ForceMode::Impulse); }, Vector3(0.5f, 0, -1),
                  Vector3::zero},
        ForceCase{"VelocityChange", [](Rigidbody& b) { b.AddForce(Vector3(3, 0, -6), ForceMode::VelocityChange); },
                  Vector3(3, 0, -6), Vector3::zero},
        ForceCase{"ForceOverOneStep", [](Rigidbody& b) { b.AddForce(Vector3(300, 0, 0)); }, Vector3(1, 0, 0), Vector3::zero},
        ForceCase{"Acceleration", [](Rigidbody& b) { b.AddForce(Vector3(0, 50, 0), ForceMode::Acceleration); },
                  Vector3(0, 1, 0), Vector3::zero},
        ForceCase{"ImpulsesAddUp",
                  [](Rigidbody& b) {
                    // Two pushes before one step must sum to 6 N·s, or 1 m/s; if the second
                    // replaced the first, the result would be 0.5.
                    b.AddForce(Vector3(3, 0, 0), ForceMode::Impulse);
                    b.AddForce(Vector3(3, 0, 0), ForceMode::Impulse);
                  },
                  Vector3(1, 0, 0), Vector3::zero},
        ForceCase{"TorqueImpulseOnThePrincipalAxes",
                  [](Rigidbody& b) { b.AddTorque(Vector3(1.3f, 1, 0.5f), ForceMode::Impulse); }, Vector3::zero,
                  Vector3(0.2f, 0.2f, 0.2f)},
        // Turned a quarter about y, the body's z lies along world x and its x along world −z.
        ForceCase{"TorqueImpulseOnATurnedBody",
                  [](Rigidbody& b) { b.AddTorque(Vector3(2.5f, 0, 6.5f), ForceMode::Impulse); }, Vector3::zero,
                  Vector3(1, 0, 1), kQuarterTurn},
        ForceCase{"AngularVelocityChangeIgnoresInertia",
                  [](Rigidbody& b) { b.AddTorque(Vector3(0, 0.5f, 0), ForceMode::VelocityChange); }, Vector3::zero,
                  Vector3(0, 0.5f, 0)},
        // (0.5, 0, 0) × (0, 0, 3) = (0, −1.5, 0) N·m·s about y, whose moment is 5.
        ForceCase{"ImpulseOffTheCentreAlsoSpins",
                  [](Rigidbody& b) {
                    // The offset does not weaken the push: the centre still gains 3 / 6 = 0.5 m/s,
                    // and the spin of −1.5 / 5 = −0.3 rad/s comes on top.
                    b.AddForceAtPosition(Vector3(0, 0, 3), b.worldCenterOfMass() + Vector3(0.5f, 0, 0),
                                         ForceMode::Impulse);
                  },
                  Vector3(0, 0, 0.5f), Vector3(0, -0.3f, 0)},
        // 1 m from the centre of a 2 m blast: half of its 12 N·s.
        ForceCase{"ExplosionPushesAwayWithDistanceFalloff",
                  [](Rigidbody& b) {
                    // Falloff runs to the centre of mass: 12 × (1 − 1/2) = 6 N·s, or 1 m/s.
                    // Measured to the near face at 0.5 m it would be 9 N·s and 1.5 m/s.
                    b.AddExplosionForce(12, b.worldCenterOfMass() - Vector3(1, 0, 0), 2, 0, ForceMode::Impulse);
                  },
                  Vector3(1, 0, 0), Vector3::zero},
        ForceCase{"FrozenAxesStayStill",
                  [](Rigidbody& b) {
                    b.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
                    b.AddForce(Vector3(3, 0, -6), ForceMode::Impulse);
                    b.AddTorque(Vector3(1.3f, 1, 0.5f), ForceMode::Impulse);
                  },
                  Vector3(0, 0, -1), Vector3::zero},
        ForceCase{"SpinIsCappedAtTheMaximumAngularVelocity",
                  [](Rigidbody& b) { b.AddTorque(Vector3(0, 100, 0), ForceMode::VelocityChange); }, Vector3::zero,
                  Vector3(0, 7, 0)}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KinematicBodyFollowsItsMovesPushesOthersAndIgnoresForces) {
  Ground();
  GameObject& crate = Object("Crate", Vector3(0, 0.5f, 0));
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<Rigidbody>();
  GameObject& pusher = Object("Pusher", Vector3(-2, 0.5f, 0));
  pusher.AddComponent<BoxCollider>();
  auto& body = pusher.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  // Lets the crate settle on the ground before the pusher reaches it.
  world.Frames(10);

  for (int frame = 1; frame <= 50; ++frame) {
    // Fifty moves of 0.04 m carry the pusher from x = −2 to 0; at 0.02 s per step that is the 2
    // m/s expected of its velocity.
    body.MovePosition(Vector3(-2 + 0.04f * frame, 0.5f, 0));
    body.AddForce(Vector3(0, 0, 1000), ForceMode::Impulse);
    world.Frame();
  }

  EXPECT_EQ(pusher.transform().position(), Vector3(0, 0.5f, 0));
  EXPECT_EQ(body.velocity(), Vector3(2, 0, 0));
  // The pusher's front face ends at x = 0.5 and the crate is 0.5 deep from centre to face, so its
  // centre must be near 1 or beyond; 0.9 leaves room for contact tolerance.
  EXPECT_GT(crate.transform().position().x, 0.9f);
  EXPECT_NEAR(crate.transform().position().z, 0, 0.05f);

  // Moving the transform teleports it without a velocity.
  pusher.transform().SetPosition(Vector3(5, 0.5f, 5));
  world.Frame();
  EXPECT_EQ(body.position(), Vector3(5, 0.5f, 5));
  EXPECT_EQ(body.velocity(), Vector3::zero);
}

TEST_F(PhysicsTest, MovingTheTransformOfADynamicBodyTeleportsIt) {
  GameObject& ball = Object("Ball", Vector3(0, 5, 0));
  ball.AddComponent<SphereCollider>();
  auto& body = ball.AddComponent<Rigidbody>();
  // Builds up a fall of roughly 2 m/s, so that a teleport which reset the velocity would be
  // noticed.
  world.Frames(10);
  const Vector3 falling = body.velocity();

  ball.transform().SetPosition(Vector3(3, 20, 0));
  world.Frame();

  EXPECT_NEAR(ball.transform().position().x, 3, 1e-4f);
  // The step updates the velocity first and then moves by the new velocity, so gravity's 0.1962
  // m/s is already part of this frame's displacement from y = 20.
  EXPECT_NEAR(ball.transform().position().y, 20 + (falling.y - 9.81f * 0.02f) * 0.02f, 1e-3f);
  EXPECT_NEAR(body.velocity().y, falling.y - 9.81f * 0.02f, 1e-3f);
}

// ---- layers -----------------------------------------------------------------------------

TEST_F(PhysicsTest, LayerCollisionMatrixDecidesWhoCollides) {
  // Layers run from 0 to 31, so 32 is the first index refused.
  EXPECT_THROW(Physics::IgnoreLayerCollision(0, 32), std::out_of_range);
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10), 8);
  GameObject& crate = Object("Crate", Vector3(0, 1, 0));
  crate.SetLayer(9);
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<Rigidbody>();
  world.Seconds(1);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

  // Set as (9, 8) and read as (8, 9): the matrix is symmetric, so the order of the pair must not
  // matter.
  Physics::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
  // The crate is already resting on the floor, so the change has to reach an existing contact. A
  // second of free fall is about 4.9 m, far past the −1 checked.
  world.Seconds(1);
  EXPECT_LT(crate.transform().position().y, -1.0f);

  Physics::IgnoreLayerCollision(8, 9, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 8));
  crate.transform().SetPosition(Vector3(0, 1, 0));
  world.Seconds(1);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

  // Moving the body to an ignored layer takes effect too.
  Physics::IgnoreLayerCollision(10, 8);
  crate.SetLayer(10);
  world.Seconds(1);
  EXPECT_LT(crate.transform().position().y, -1.0f);
  // The matrix is changed through static functions that take no world, so the pair is switched
  // back on at the end.
  Physics::IgnoreLayerCollision(10, 8, false);
}

// Uses a plain TestWorld in place of the PhysicsTest fixture: components can be added and called,
// but nothing simulates them.
TEST(PhysicsWithoutWorld, CollidersAndBodiesStayInert) {
  testsupport::TestWorld world({.frameSeconds = 0.02});
  GameObject& ball = world.scene().CreateObject("Ball");
  ball.transform().SetPosition(Vector3(0, 3, 0));
  ball.AddComponent<SphereCollider>();
  auto& body = ball.AddComponent<Rigidbody>();
  body.AddForce(Vector3(0, 10, 0), ForceMode::Impulse);
  world.Frames(20);
  EXPECT_EQ(ball.transform().position(), Vector3(0, 3, 0));
  // This ray points straight at the ball 3 m up, so a miss shows that no shape was registered.
  EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::up));
  // Ownership is still resolved from the components, without a simulation behind it.
  EXPECT_EQ(ball.GetComponent<SphereCollider>()->attachedRigidbody(), &body);
}

}  // namespace
}  // namespace physics_test
