/*
 * Fixes the edge rules of the 2D Rect and the 3D Bounds with small hand-computed shapes. Rect
 * stores a corner and a size, while Bounds stores a centre and half sizes. They treat borders
 * differently: Rect leaves out its max edges and ignores mere contact, Bounds counts both.
 */
#include <gtest/gtest.h>

#include "engine/core/bounds.h"
#include "engine/core/rect.h"

namespace engine {
namespace {

TEST(Rect, EdgesCentreAndMinMaxConstruction) {
  Rect r(1, 2, 4, 6);
  EXPECT_EQ(r.xMax(), 5);
  EXPECT_EQ(r.yMax(), 8);
  EXPECT_EQ(r.center(), Vector2(3, 5));
  EXPECT_EQ(r.size(), Vector2(4, 6));
  EXPECT_EQ(r.min(), Vector2(1, 2));
  EXPECT_EQ(r.max(), Vector2(5, 8));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
}

TEST(Rect, SettingOneEdgeKeepsTheOpposite) {
  Rect r(1, 2, 4, 6);
  // Moving the left edge from 1 to 0 must widen the rect from 4 to 5; changing x alone would shift
  // the right edge.
  r.SetXMin(0);
  EXPECT_EQ(r.xMax(), 5);
  EXPECT_EQ(r.width, 5);
  r.SetYMax(10);
  EXPECT_EQ(r.y, 2);
  EXPECT_EQ(r.height, 8);
  // Moves the rect without resizing it: 5 by 8 around the origin starts at (-2.5, -4).
  r.SetCenter(Vector2(0, 0));
  EXPECT_EQ(r.size(), Vector2(5, 8));
  EXPECT_EQ(r.min(), Vector2(-2.5f, -4));
}

TEST(Rect, ContainsIncludesMinEdgesOnly) {
  Rect r(0, 0, 10, 5);
  const struct {
    Vector2 point;
    // With max edges left out, a point on the border between two adjacent rects belongs to one of
    // them, not both.
    bool inside;
  } cases[] = {{{0, 0}, true}, {{5, 2}, true}, {{10, 2}, false}, {{5, 5}, false}, {{-0.01f, 2}, false},
               {{9.99f, 4.99f}, true}};
  for (const auto& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
}

TEST(Rect, OverlapsNeedsSharedArea) {
  Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
  EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
  // Starts exactly where r ends, at x = 10, so the two touch but share no area.
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(0, -5, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(20, 20, 1, 1)));
}

TEST(Rect, NormalizedCoordinates) {
  Rect r(10, 20, 100, 50);
  EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(0.5f, 1)), Vector2(60, 70));
  // x is (35 - 10) / 100 = 0.25. y would be (200 - 20) / 50 = 3.6 and is clamped to 1.
  EXPECT_EQ(Rect::PointToNormalized(r, Vector2(35, 200)), Vector2(0.25f, 1));
}

TEST(Bounds, CentreAndSizeDefineMinAndMax) {
  Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  EXPECT_EQ(b.min(), Vector3(0, 0, 0));
  EXPECT_EQ(b.max(), Vector3(2, 4, 6));
  EXPECT_EQ(b.size(), Vector3(2, 4, 6));
  Bounds c;
  c.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1));
  EXPECT_EQ(c.center, Vector3(1, 0, 0));
  EXPECT_EQ(c.extents, Vector3(2, 1, 1));
}

TEST(Bounds, EncapsulateAndExpandGrowTheBox) {
  Bounds b(Vector3::zero, Vector3(2, 2, 2));
  // Only the max x face moves, from 1 to 3, so the centre shifts as well.
  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
  b.Encapsulate(Vector3(0, 0, 0));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
  b.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(1, 1, 1)));
  EXPECT_EQ(b.max(), Vector3(3, 5.5f, 1));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  // The amount is added to the full size, so each face moves by half of it: max x goes from 3 to
  // 4.
  b.Expand(2);
  EXPECT_EQ(b.min(), Vector3(-2, -2, -2));
  EXPECT_EQ(b.max(), Vector3(4, 6.5f, 2));
}

TEST(Bounds, ContainmentIntersectionAndDistance) {
  Bounds b(Vector3::zero, Vector3(2, 2, 2));
  // A corner counts as inside, unlike the max corner of a Rect.
  EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
  EXPECT_TRUE(b.Contains(Vector3(0, 0.5f, -0.5f)));
  EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
  // The boxes share just the face at x = 1, and that is enough.
  EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));
  EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.5f, 0, 0), Vector3(0.5f, 0.5f, 0.5f))));
  EXPECT_FALSE(b.Intersects(Bounds(Vector3(0, 0, 3), Vector3(1, 1, 1))));
  EXPECT_EQ(b.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1));
  EXPECT_EQ(b.ClosestPoint(Vector3(0.2f, 0.3f, 0.4f)), Vector3(0.2f, 0.3f, 0.4f));
  // The gaps are 4 - 1 = 3 in x and 5 - 1 = 4 in y, hence 9 + 16.
  EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(4, 5, 0)), 9 + 16);
  EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(0.5f, 0, 0)), 0);
}

TEST(Bounds, IntersectRayReportsTheEntryDistance) {
  Bounds b(Vector3(0, 0, 10), Vector3(2, 2, 2));
  float distance = -1;
  EXPECT_TRUE(b.IntersectRay(Vector3::zero, Vector3::forward, distance));
  EXPECT_FLOAT_EQ(distance, 9);
  // The box lies on the ray's line but behind its origin, which is a miss.
  EXPECT_FALSE(b.IntersectRay(Vector3::zero, Vector3::back, distance));
  EXPECT_FALSE(b.IntersectRay(Vector3(5, 0, 0), Vector3::forward, distance));
  // Starting inside reports 0, not the distance to the exit.
  EXPECT_TRUE(b.IntersectRay(Vector3(0, 0, 10), Vector3::up, distance));
  EXPECT_FLOAT_EQ(distance, 0);
  EXPECT_TRUE(b.IntersectRay(Vector3(0, 0, 5), Vector3(0, 0.1f, 1).normalized(), distance));
  // The near face is 4 away in z, and a slanted unit ray travels 4 / z to reach it. It enters at y
  // = 0.4, within the box.
  EXPECT_NEAR(distance, 4 / Vector3(0, 0.1f, 1).normalized().z, 1e-4f);
}

}  // namespace
}  // namespace engine
