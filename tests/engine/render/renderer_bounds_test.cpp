/*
 * Compares the world-space boxes that mesh, sprite and skinned renderers report with boxes worked
 * out by hand. The plain tests place one object and read its bounds. The skinned fixture builds a
 * two-bone body whose vertices, weights, bind poses and bone list all share one bone order, and
 * its tests then move the arm bone and read either the bounds or the baked vertices.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// Compares centre and size by distance, so one tolerance covers all three axes together.
void ExpectBox(const Bounds& actual, const Vector3& center, const Vector3& size) {
  EXPECT_NEAR(Vector3::Distance(actual.center, center), 0.0f, 1e-4f) << actual;
  EXPECT_NEAR(Vector3::Distance(actual.size(), size), 0.0f, 1e-4f) << actual;
}

TEST(RendererBoundsTest, MeshBoundsFollowTheObjectsPlacement) {
  testsupport::TestWorld world;
  GameObject& parent = world.scene().CreateObject("Parent");
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& object = world.scene().CreateObject("Box", &parent.transform());
  // The parent's scale applies to the position as well, so x = 1 ends up at 2 in the world.
  object.transform().SetLocalPosition({1, 0, 0});
  object.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  object.AddComponent<MeshFilter>().SetSharedMesh(MeshPrimitives::Box({1, 2, 3}));
  auto& renderer = object.AddComponent<MeshRenderer>();
  // Turned a quarter about y: x and z swap; the parent doubles everything.
  ExpectBox(renderer.bounds(), {2, 0, 0}, {6, 4, 2});
}

TEST(RendererBoundsTest, RendererWithoutGeometryIsAPointAtTheObject) {
  testsupport::TestWorld world;
  GameObject& object = world.scene().CreateObject("Empty");
  object.transform().SetPosition({1, 2, 3});
  // With no mesh the box has zero size but still sits at the object, not at the world origin.
  ExpectBox(object.AddComponent<MeshRenderer>().bounds(), {1, 2, 3}, Vector3::zero);
}

TEST(RendererBoundsTest, SpriteBoundsPlaceThePivotAtTheObject) {
  testsupport::TestWorld world;
  GameObject& object = world.scene().CreateObject("Sprite");
  auto& renderer = object.AddComponent<SpriteRenderer>();
  // 200 by 100 pixels come out as 2 by 1 units, 100 pixels to a unit. The pivot is the lower left
  // corner, so the centre lies half the size away, at (1, 0.5).
  renderer.sprite = Sprite::Create(std::make_shared<Texture2D>(200, 100), Rect(0, 0, 200, 100), {0.0f, 0.0f});
  ExpectBox(renderer.bounds(), {1.0f, 0.5f, 0.0f}, {2, 1, 0});
  // Flipping mirrors about the pivot, not the sprite's middle, so the centre moves to x = -1.
  renderer.flipX = true;
  ExpectBox(renderer.bounds(), {-1.0f, 0.5f, 0.0f}, {2, 1, 0});
}

// A body of two rigid parts, each weighted to its own bone.
class SkinnedBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& body = world.scene().CreateObject("Body");
    GameObject& hips = world.scene().CreateObject("Hips", &body.transform());
    GameObject& arm = world.scene().CreateObject("Arm", &hips.transform());
    // Has to be set before the bind poses are taken below, or the arm's rest pose would be at the
    // hips.
    arm.transform().SetLocalPosition({0, 1, 0});
    auto mesh = std::make_shared<Mesh>("Body");
    // A unit cube around each bone, in mesh (body) space at the bind pose.
    std::vector<Vector3> vertices;
    std::vector<BoneWeight> weights;
    for (int bone = 0; bone < 2; ++bone) {
      for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` choose the signs of x, y and z, and the bone index lifts the cube
        // to its bone. Corner 5 of bone 1 is (0.5, 0.5, 0.5).
        vertices.push_back(Vector3((corner & 1) ? 0.5f : -0.5f, ((corner & 2) ? 0.5f : -0.5f) + static_cast<float>(bone),
                                   (corner & 4) ? 0.5f : -0.5f));
        weights.push_back(BoneWeight::Rigid(bone));
      }
    }
    mesh->SetVertices(vertices);
    mesh->SetBoneWeights(weights);
    // World-to-local serves as the bind pose because the body is left unmoved, so mesh space and
    // world space coincide.
    mesh->SetBindposes({hips.transform().worldToLocalMatrix(), arm.transform().worldToLocalMatrix()});
    renderer = &body.AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    // Same order as the weights and bind poses: index 0 is the hips, index 1 the arm.
    renderer->bones = {Ref<Transform>(hips.transform()), Ref<Transform>(arm.transform())};
    renderer->rootBone = hips.transform();
    // The local `arm` hides the member, hence `this->`.
    this->arm = &arm.transform();
  }

  testsupport::TestWorld world;
  SkinnedMeshRenderer* renderer = nullptr;
  Transform* arm = nullptr;
};

TEST_F(SkinnedBoundsTest, BoundsFollowTheBones) {
  // The cubes span y from -0.5 to 0.5 and from 0.5 to 1.5, which join into a box 2 high.
  ExpectBox(renderer->bounds(), {0.0f, 0.5f, 0.0f}, {1, 2, 1});
  arm->SetLocalPosition({3, 0, 0});
  // Now x runs from -0.5 to 3.5: width 4, centre 1.5.
  ExpectBox(renderer->bounds(), {1.5f, 0.0f, 0.0f}, {4, 1, 1});
}

TEST_F(SkinnedBoundsTest, BakedVerticesSitWhereTheBonesPutThem) {
  arm->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  Mesh baked;
  renderer->BakeMesh(baked);
  ASSERT_EQ(baked.vertexCount(), 16);
  // The arm's cube, turned about its own bone, still surrounds the bone at (0, 1, 0).
  Bounds armBox(baked.vertices()[8], Vector3::zero);
  // Vertices 8 to 15 belong to the arm. The box starts at vertex 8 so that neither the origin nor
  // the hips' cube enters it.
  for (int i = 9; i < 16; ++i) armBox.Encapsulate(baked.vertices()[i]);
  ExpectBox(armBox, {0, 1, 0}, {1, 1, 1});
  // Vertex 0 follows the hips, which did not move.
  EXPECT_EQ(baked.vertices()[0], Vector3(-0.5f, -0.5f, -0.5f));
}

}  // namespace
