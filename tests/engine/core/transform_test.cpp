#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, WorldValuesComposeThroughTheParentChain) {
  testsupport::TestWorld world;
  Transform& parent = world.scene().CreateObject("parent").transform();
  parent.SetLocalPosition(Vector3(10, 0, 0));
  parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale(Vector3(2, 2, 2));
  Transform& child = world.scene().CreateObject("child", &parent).transform();
  child.SetLocalPosition(Vector3(0, 0, 1));

  // Left-handed, y up: turning 90° about y takes forward (z) to right (x).
  ExpectNear(child.position(), Vector3(12, 0, 0));
  ExpectNear(child.forward(), Vector3(1, 0, 0));
  ExpectNear(child.lossyScale(), Vector3(2, 2, 2));
  ExpectNear(parent.InverseTransformPoint(child.position()), Vector3(0, 0, 1));
  ExpectNear(child.localToWorldMatrix().MultiplyPoint(Vector3(0, 0, 1)), parent.TransformPoint(Vector3(0, 0, 2)));

  child.SetPosition(Vector3(10, 4, 0));
  ExpectNear(child.localPosition(), Vector3(0, 2, 0));
}

TEST(TransformTest, SetParentKeepsTheWorldPoseOnlyWhenAsked) {
  testsupport::TestWorld world;
  Transform& a = world.scene().CreateObject("a").transform();
  a.SetPosition(Vector3(1, 2, 3));
  Transform& b = world.scene().CreateObject("b").transform();
  b.SetPosition(Vector3(5, 0, 0));
  b.SetParent(&a, true);
  ExpectNear(b.position(), Vector3(5, 0, 0));
  b.SetParent(nullptr, true);
  b.SetParent(&a, false);
  ExpectNear(b.position(), Vector3(6, 2, 3));
  EXPECT_EQ(world.scene().roots().size(), 1u);
  a.SetParent(&b);  // a cycle is refused
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(world.log().Messages(LogType::Error).size(), 1u);
}

TEST(TransformTest, ChildrenKeepSiblingOrderAndFindFollowsPaths) {
  testsupport::TestWorld world;
  Transform& root = world.scene().CreateObject("root").transform();
  Transform& body = world.scene().CreateObject("Body", &root).transform();
  world.scene().CreateObject("Arm", &root);
  Transform& head = world.scene().CreateObject("Head", &body).transform();
  EXPECT_EQ(root.childCount(), 2);
  EXPECT_EQ(root.GetChild(1)->gameObject().name(), "Arm");
  EXPECT_THROW(root.GetChild(2), std::out_of_range);
  EXPECT_EQ(root.Find("Body/Head"), &head);
  EXPECT_EQ(root.Find("Body/Nose"), nullptr);
  body.SetAsLastSibling();
  EXPECT_EQ(root.GetChild(1), &body);
  EXPECT_TRUE(head.IsChildOf(&root));
  EXPECT_EQ(world.scene().Find("root/Body/Head"), &head.gameObject());
}

TEST(TransformTest, LookAtAndRotateFollowTheEngineConventions) {
  testsupport::TestWorld world;
  Transform& t = world.scene().CreateObject("t").transform();
  t.LookAt(Vector3(0, 0, -5));
  ExpectNear(t.forward(), Vector3(0, 0, -1));
  t.SetRotation(Quaternion::identity);
  t.Rotate(Vector3(0, 90, 0));
  ExpectNear(t.forward(), Vector3(1, 0, 0));
  t.RotateAround(Vector3::zero, Vector3::up, 90);
  ExpectNear(t.forward(), Vector3(0, 0, -1));
}
