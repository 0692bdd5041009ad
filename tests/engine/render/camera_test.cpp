/*
 * Checks how a camera maps between world, screen and viewport space, and which camera counts as
 * the main one. The cameras live in the fixture's own TestWorld, and the results are compared with
 * values worked out by hand from the field of view, the orthographic size or the pixel size of the
 * target. The first test expects a screen of 621 by 1344 pixels until it sets another size itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  // Each call adds another object, so a test can hold several cameras at once. The returned
  // reference is good only while that object stays in the world's scene.
  Camera& MakeCamera(const Vector3& position, const Quaternion& rotation) {
    GameObject& object = world.scene().CreateObject("Camera");
    object.transform().SetPositionAndRotation(position, rotation);
    return object.AddComponent<Camera>();
  }

  testsupport::TestWorld world;
};

TEST_F(CameraTest, VerticalFieldOfViewSpansTheScreenHeightAndAspectFollowsTheScreen) {
  Camera& camera = MakeCamera(Vector3::zero, Quaternion::identity);
  camera.fieldOfView = 60.0f;
  EXPECT_FLOAT_EQ(camera.aspect(), 621.0f / 1344.0f);
  const float d = 10.0f;
  // Half of the 60 degree angle lies above the view axis, so at distance 10 the view reaches
  // tan(30°) × 10 ≈ 5.77 up and, times the aspect of about 0.462, ≈ 2.67 to the side.
  const float halfHeight = std::tan(30.0f * Mathf::Deg2Rad) * d;
  const float halfWidth = halfHeight * camera.aspect();

  const Vector3 centre = camera.WorldToScreenPoint({0, 0, d});
  EXPECT_NEAR(centre.x, 310.5f, 1e-3f);
  EXPECT_NEAR(centre.y, 672.0f, 1e-3f);
  // The z of a screen point is the distance along the view in world units, not a depth between 0
  // and 1.
  EXPECT_NEAR(centre.z, d, 1e-4f);
  const Vector3 topRight = camera.WorldToScreenPoint({halfWidth, halfHeight, d});
  EXPECT_NEAR(topRight.x, 621.0f, 1e-2f);
  EXPECT_NEAR(topRight.y, 1344.0f, 1e-2f);
  const Vector3 bottomLeft = camera.WorldToScreenPoint({-halfWidth, -halfHeight, d});
  EXPECT_NEAR(bottomLeft.x, 0.0f, 1e-2f);
  EXPECT_NEAR(bottomLeft.y, 0.0f, 1e-2f);

  // The camera is not touched here, so its aspect has to follow the screen rather than a value
  // kept from its creation.
  Screen::SetSize(1344, 621);
  EXPECT_FLOAT_EQ(camera.aspect(), 1344.0f / 621.0f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTripForATurnedCamera) {
  Camera& camera = MakeCamera({3.0f, 8.0f, -12.0f}, Quaternion::Euler(25.0f, -30.0f, 5.0f));
  const std::vector<Vector3> points = {{0, 0, 0}, {2, 1, 3}, {-5, 0.5f, 10}, {4, -2, -1}};
  for (const Vector3& world : points) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    // The round trip is meaningful only for points in front of the camera, so a badly chosen point
    // stops the test here.
    ASSERT_GT(screen.z, 0.0f) << world;
    const Vector3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(Vector3::Distance(back, world), 0.0f, 1e-3f) << world;

    const Ray ray = camera.ScreenPointToRay(screen);
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
    // The ray starts on the near plane and passes through the point.
    EXPECT_NEAR(Vector3::Dot(ray.origin - camera.transform().position(), camera.transform().forward()), camera.nearClipPlane, 1e-4f);
    const Vector3 toPoint = world - ray.origin;
    // Taking away the part of toPoint that runs along the ray leaves its perpendicular distance
    // from the ray. This works only because the direction has length 1, checked above.
    const Vector3 offLine = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
    EXPECT_NEAR(offLine.magnitude(), 0.0f, 1e-3f) << world;
  }
}

TEST_F(CameraTest, ViewportMapsTheTargetTextureWhenThereIsOne) {
  Camera& camera = MakeCamera(Vector3::zero, Quaternion::identity);
  camera.targetTexture = std::make_shared<RenderTexture>(200, 100);
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  // Viewport fractions scale by the texture, 0.5 × 200 = 100 and 0.25 × 100 = 25; the z plays no
  // part in either.
  const Vector3 screen = camera.ViewportToScreenPoint({0.5f, 0.25f, 3.0f});
  EXPECT_FLOAT_EQ(screen.x, 100.0f);
  EXPECT_FLOAT_EQ(screen.y, 25.0f);
}

TEST_F(CameraTest, OrthographicRaysAllRunAlongTheView) {
  Camera& camera = MakeCamera({0, 5, 0}, Quaternion::Euler(90, 0, 0));
  camera.orthographic = true;
  // The size is half the height of the view, so the lower edge lies 4 units from the centre and
  // the left edge 4 × aspect.
  camera.orthographicSize = 4.0f;
  const Ray corner = camera.ScreenPointToRay({0, 0, 0});
  EXPECT_EQ(corner.direction, Vector3::down);
  // The camera is 5 above the ground and the ray starts on the near plane, so this distance ends
  // at y = 0.
  const Vector3 hit = corner.GetPoint(5.0f - camera.nearClipPlane);
  EXPECT_NEAR(hit.z, -4.0f, 1e-4f);  // the bottom of the view is world -z seen from above
  EXPECT_NEAR(hit.x, -4.0f * camera.aspect(), 1e-4f);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera(Vector3::zero, Quaternion::identity);
  Camera& tagged = MakeCamera(Vector3::zero, Quaternion::identity);
  EXPECT_EQ(Camera::main(), &first);
  tagged.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &tagged);
  // Only the first camera is left, and its object is inactive, so a count of 0 shows that inactive
  // cameras are not counted.
  DestroyImmediate(&tagged.gameObject());
  EXPECT_EQ(Camera::allCamerasCount(), 0);
}

}  // namespace
