/*
 * Checks what colliders do when they are set up wrongly, and which world bounds they report when
 * set up well. One table runs each bad collider on a static object and on a body: it must log one
 * error, stay out of queries, and start working once its parameter is corrected. Two single tests
 * cover a triangle mesh on a dynamic body and a joint without a body. A second table compares
 * bounds with boxes worked out by hand. The error tests step the world before they read the log or
 * query again.
 */
#include <functional>
#include <string>
#include <tuple>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// The two functions of a row must agree on the concrete collider type, since the second casts the
// base reference down with an unchecked static_cast.
struct BadCollider {
  const char* name;
  std::function<Collider&(GameObject&)> add;  // adds the collider with a bad parameter
  std::function<void(Collider&)> fix;
  const char* says;  // part of the logged error
};

class BadColliderTest : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<BadCollider, bool>> {};

TEST_P(BadColliderTest, BadColliderLogsItsFixAndStaysInertUntilCorrected) {
  const auto& [bad, withBody] = GetParam();
  Ground();
  GameObject& object = Object("Broken", Vector3(0, 3, 5));
  Rigidbody* body = withBody ? &object.AddComponent<Rigidbody>() : nullptr;
  // Without gravity the body stays at (0, 3, 5), where the ray and the sphere below look for it.
  if (body != nullptr) body->SetUseGravity(false);
  Collider& collider = bad.add(object);
  // Five frames but one expected error: the complaint must not repeat on each frame.
  world.Frames(5);

  const auto errors = world.log().Messages(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'Broken'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(bad.says), std::string::npos) << errors[0];
  // The ray runs along z at height 3, clear of the ground, so the broken object at z = 5 is the
  // one thing it could hit.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 3, 0), Vector3::forward));
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 3, 5), 0.1f).empty());

  bad.fix(collider);
  // The corrected shape is expected in queries after one frame.
  world.Frame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 3, 0), Vector3::forward, hit));
  EXPECT_EQ(hit.collider, &collider);
  // In the static variant the body is null, so this line also checks that no rigidbody is reported
  // there.
  EXPECT_EQ(hit.rigidbody, body);
  // The count is still one: the correction must not log anything new.
  EXPECT_EQ(world.log().Messages(LogType::Error).size(), 1u);
}

// Keeps the vertices and drops the triangles, so the collider has a mesh but no faces. That is a
// different error from having no mesh at all.
std::shared_ptr<PhysicsMesh> WithoutTriangles() {
  auto mesh = CubeMesh(1);
  mesh->triangles.clear();
  return mesh;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadColliderTest,
    ::testing::Combine(
        ::testing::Values(
            BadCollider{"MeshWithoutTriangles",
                        [](GameObject& o) -> Collider& {
                          auto& mesh = o.AddComponent<MeshCollider>();
                          // Set because the row also runs on a dynamic body, where a non-convex
                          // mesh would be refused for another reason and log a different message.
                          mesh.SetConvex(true);
                          mesh.SetSharedMesh(WithoutTriangles());
                          return mesh;
                        },
                        [](Collider& c) { static_cast<MeshCollider&>(c).SetSharedMesh(CubeMesh(1)); },
                        "without triangles"},
            BadCollider{"MeshMissing", [](GameObject& o) -> Collider& { return o.AddComponent<MeshCollider>(); },
                        [](Collider& c) {
                          // The collider was added with its defaults, so convex has to be set here
                          // for the variant on a dynamic body to work after the correction.
                          static_cast<MeshCollider&>(c).SetConvex(true);
                          static_cast<MeshCollider&>(c).SetSharedMesh(CubeMesh(1));
                        },
                        "no mesh"},
            BadCollider{"MeshIndexOutOfRange",
                        [](GameObject& o) -> Collider& {
                          auto mesh = CubeMesh(1);
                          // The cube has 8 vertices, numbered 0 to 7, so 8 is the first index past
                          // the end and the message reads "vertex 8 of 8".
                          mesh->triangles[4] = 8;
                          auto& collider = o.AddComponent<MeshCollider>();
                          collider.SetConvex(true);
                          collider.SetSharedMesh(mesh);
                          return collider;
                        },
                        [](Collider& c) { static_cast<MeshCollider&>(c).SetSharedMesh(CubeMesh(1)); },
                        "vertex 8 of 8"},
            BadCollider{"BoxOfZeroSize",
                        [](GameObject& o) -> Collider& {
                          auto& box = o.AddComponent<BoxCollider>();
                          // One flat side is enough to make the box invalid; x and z keep a valid
                          // length.
                          box.SetSize(Vector3(1, 0, 1));
                          return box;
                        },
                        [](Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vector3::one); }, "positive length"},
            BadCollider{"SphereWithNegativeRadius",
                        [](GameObject& o) -> Collider& {
                          auto& sphere = o.AddComponent<SphereCollider>();
                          sphere.SetRadius(-0.5f);
                          return sphere;
                        },
                        [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(0.5f); }, "positive radius"},
            BadCollider{"CapsuleWithNegativeRadius",
                        [](GameObject& o) -> Collider& {
                          auto& capsule = o.AddComponent<CapsuleCollider>();
                          capsule.SetRadius(-0.5f);
                          return capsule;
                        },
                        [](Collider& c) { static_cast<CapsuleCollider&>(c).SetRadius(0.5f); }, "positive radius"}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<BadCollider, bool>>& info) {
      // Six rows times two variants give twelve tests, and the suffix keeps their names unique, as
      // in "MeshMissingStatic" and "MeshMissingOnABody".
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnABody" : "Static");
    });

TEST_F(PhysicsTest, TriangleMeshOnADynamicBodyIsRefusedUntilMadeConvex) {
  Ground();
  GameObject& piece = Object("Piece", Vector3(0, 1, 0));
  auto& mesh = piece.AddComponent<MeshCollider>();
  mesh.SetSharedMesh(CubeMesh(0.5f));
  auto& body = piece.AddComponent<Rigidbody>();
  // Must happen before the first frame: a kinematic body may carry a triangle mesh, so that frame
  // logs nothing.
  body.SetIsKinematic(true);
  world.Frame();
  EXPECT_TRUE(world.log().Messages(LogType::Error).empty());

  // The same mesh becomes unacceptable when its body turns dynamic, so the check has to run again
  // on this change and not just when the collider is added.
  body.SetIsKinematic(false);
  world.Frame();
  EXPECT_TRUE(world.log().Contains(
      LogType::Error,
      "Physics: MeshCollider on 'Piece' is not convex, and a non-kinematic Rigidbody cannot collide with triangles; set "
      "convex or make the body kinematic. The collider is ignored until then."));
  // Being convex brings the collider back without adding it again. The cube has sides of 0.5, so
  // at rest on the ground at y = 0 its centre is at 0.25.
  mesh.SetConvex(true);
  world.Seconds(1.5);
  EXPECT_NEAR(piece.transform().position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, JointWithoutARigidbodyLogsAndDoesNothing) {
  GameObject& object = Object("Loose", Vector3::zero);
  object.AddComponent<CharacterJoint>();
  // Three frames, while the comparison with a one-element list allows a single error and no other.
  world.Frames(3);
  EXPECT_EQ(world.log().Messages(LogType::Error),
            std::vector<std::string>{"Physics: CharacterJoint on 'Loose' has no Rigidbody on its object; add one, or "
                                     "remove the joint. The joint does nothing until then."});
}

// Centre and size are expected world values, worked out by hand for the transform that the test
// applies.
struct BoundsCase {
  const char* name;
  std::function<Collider&(GameObject&)> add;
  Vector3 center;
  Vector3 size;
};

class BoundsTest : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

// On an object at (1, 2, 3), turned 90° about y and scaled (2, 1, 0.5).
TEST_P(BoundsTest, BoundsAreTheWorldBoxOfTheScaledTurnedShape) {
  GameObject& object = Object("Shape", Vector3(1, 2, 3));
  object.transform().SetRotation(Quaternion::AngleAxis(90, Vector3::up));
  object.transform().SetLocalScale(Vector3(2, 1, 0.5f));
  Collider& collider = GetParam().add(object);

  const Bounds bounds = collider.bounds();
  EXPECT_EQ(bounds.center, GetParam().center) << bounds;
  EXPECT_EQ(bounds.size(), GetParam().size) << bounds;
  // A disabled collider reports a box of zero size instead of its last bounds.
  collider.SetEnabled(false);
  EXPECT_EQ(collider.bounds().size(), Vector3::zero);
}

// For the sphere, the largest scale, 2, applies on all axes, so a diameter of 1 becomes 2 in each
// direction.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BoundsTest,
    ::testing::Values(
        // Local x (2 m after scale) lies along world −z, local z (0.5 m) along world x.
        BoundsCase{"Box",
                   [](GameObject& o) -> Collider& {
                     auto& box = o.AddComponent<BoxCollider>();
                     // The offset of 1 along local x is scaled to 2 and turned to world -z, so the
                     // centre moves from z = 3 to z = 1.
                     box.SetCenter(Vector3(1, 0, 0));
                     return box;
                   },
                   Vector3(1, 2, 1), Vector3(0.5f, 1, 2)},
        BoundsCase{"SphereTakesTheLargestScale",
                   [](GameObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); }, Vector3(1, 2, 3),
                   Vector3(2, 2, 2)},
        BoundsCase{"CapsuleAlongLocalX",
                   [](GameObject& o) -> Collider& {
                     auto& capsule = o.AddComponent<CapsuleCollider>();
                     // Direction 0 is local x, which lies along world z after the turn. The height
                     // is 2 × 2 = 4 there; the radius takes the larger of the other two scales, 1,
                     // so the width is 2 × 0.25 = 0.5.
                     capsule.SetDirection(0);
                     capsule.SetRadius(0.25f);
                     capsule.SetHeight(2);
                     return capsule;
                   },
                   Vector3(1, 2, 3), Vector3(0.5f, 0.5f, 4)},
        BoundsCase{"Mesh",
                   [](GameObject& o) -> Collider& {
                     auto& mesh = o.AddComponent<MeshCollider>();
                     mesh.SetSharedMesh(CubeMesh(1));
                     return mesh;
                   },
                   Vector3(1, 2, 3), Vector3(0.5f, 1, 2)}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
