/*
 * Checks how a rect's anchors, pivot, position and size delta combine into its local rect, its
 * corner offsets and its place on screen. Most tests put a child in a shared 400 × 200 parent,
 * change it through the setters and compare the results with worked-out numbers. The canvas is at
 * scale 1, so units and pixels agree. Results are read straight after the setters with no frame in
 * between, so layout has to be up to date on every read.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

class RectTransformTest : public uitest::UiFixture {
 protected:
  // A 400 × 200 parent centred on a 1000 × 2000 canvas, pivot in its middle.
  RectTransform& Parent() {
    // Made on first use and kept, so repeated calls in a test return the same parent, and resizing
    // it affects the children made earlier.
    if (parent_ == nullptr) parent_ = &MakeRect("Parent", MakeCanvas("Canvas").transform(), Vector2::zero, {400.0f, 200.0f});
    return *parent_;
  }

 private:
  RectTransform* parent_ = nullptr;
};

// Inputs first, then the values expected from them. The rect's size is the parent's size times the
// anchor span, plus sizeDelta.
struct LayoutCase {
  const char* name;
  Vector2 anchorMin;
  Vector2 anchorMax;
  Vector2 pivot;
  Vector2 anchoredPosition;
  Vector2 sizeDelta;
  // Measured from the pivot, so a centred 100 × 50 rect starts at (−50, −25).
  Rect rect;               // expected local rect
  // The lower-left corner relative to anchorMin, which is anchoredPosition − pivot × sizeDelta.
  // With insets: 5 + 0.5 × 20 = 15 and 0 + 0.5 × 40 = 20.
  Vector2 offsetMin;       // expected
  // The upper-right corner relative to anchorMax, equal to offsetMin + sizeDelta: 15 − 20 = −5 and
  // 20 − 40 = −20.
  Vector2 offsetMax;       // expected
  // The parent's corner plus the distance to this one. For the inset case that is 300 + 15 and 900
  // + 20.
  Vector2 screenMin;       // expected lower-left on screen
};

class RectTransformLayouts : public RectTransformTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectTransformLayouts, PlacesTheRectFromAnchorsPivotAndSize) {
  const LayoutCase& c = GetParam();
  RectTransform& child = MakeRect("Child", Parent(), Vector2::zero, Vector2::zero);
  child.SetAnchorMin(c.anchorMin);
  child.SetAnchorMax(c.anchorMax);
  child.SetPivot(c.pivot);
  child.SetSizeDelta(c.sizeDelta);
  // Set last, so the case's position holds whatever the earlier setters did to it.
  child.SetAnchoredPosition(c.anchoredPosition);

  EXPECT_EQ(child.rect(), c.rect);
  EXPECT_EQ(child.offsetMin(), c.offsetMin);
  EXPECT_EQ(child.offsetMax(), c.offsetMax);
  const Rect screen = child.GetScreenRect();
  EXPECT_NEAR(screen.x, c.screenMin.x, 1e-3f);
  EXPECT_NEAR(screen.y, c.screenMin.y, 1e-3f);
  EXPECT_NEAR(screen.width, c.rect.width, 1e-3f);
  EXPECT_NEAR(screen.height, c.rect.height, 1e-3f);
}

// The parent spans screen x 300…700, y 900…1100.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RectTransformLayouts,
    ::testing::Values(
        LayoutCase{"CentredFixedSize", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10.0f, 20.0f}, {100.0f, 50.0f},
                   {-50.0f, -25.0f, 100.0f, 50.0f}, {-40.0f, -5.0f}, {60.0f, 45.0f}, {460.0f, 995.0f}},
        LayoutCase{"StretchedWithInsets", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {5.0f, 0.0f}, {-20.0f, -40.0f},
                   {-190.0f, -80.0f, 380.0f, 160.0f}, {15.0f, 20.0f}, {-5.0f, -20.0f}, {315.0f, 920.0f}},
        LayoutCase{"TopLeftCornerPivot", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {10.0f, -10.0f}, {50.0f, 30.0f},
                   {0.0f, -30.0f, 50.0f, 30.0f}, {10.0f, -40.0f}, {60.0f, -10.0f}, {310.0f, 1060.0f}},
        LayoutCase{"BottomStripFullWidth", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 60.0f},
                   {-200.0f, 0.0f, 400.0f, 60.0f}, {0.0f, 0.0f}, {0.0f, 60.0f}, {300.0f, 900.0f}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, OffsetSettersMoveOneCornerAndKeepTheOther) {
  RectTransform& child = MakeRect("Child", Parent(), Vector2::zero, Vector2::zero);
  child.SetAnchorMin(Vector2::zero);
  child.SetAnchorMax(Vector2::one);
  child.SetOffsetMin({10.0f, 20.0f});
  child.SetOffsetMax({-30.0f, -40.0f});
  EXPECT_EQ(child.offsetMin(), Vector2(10.0f, 20.0f));
  EXPECT_EQ(child.offsetMax(), Vector2(-30.0f, -40.0f));
  // With full-stretch anchors the offsets act as insets: 400 − 10 − 30 = 360 and 200 − 20 − 40 =
  // 140.
  EXPECT_EQ(child.rect().size(), Vector2(360.0f, 140.0f));
  // Moving the lower-left corner again leaves the upper-right where it was.
  child.SetOffsetMin({0.0f, 0.0f});
  EXPECT_EQ(child.offsetMax(), Vector2(-30.0f, -40.0f));
  EXPECT_EQ(child.rect().size(), Vector2(370.0f, 160.0f));
}

TEST_F(RectTransformTest, ResizingAParentKeepsChildrenAnchored) {
  RectTransform& stretched = MakeRect("Stretched", Parent(), Vector2::zero, Vector2::zero);
  stretched.StretchToParent();
  // A grandchild of the resized parent, so the new size has to pass through the stretched rect to
  // reach it.
  RectTransform& corner = MakeRect("Corner", stretched, {-5.0f, -5.0f}, {20.0f, 20.0f});
  corner.SetAnchorMin(Vector2::one);
  corner.SetAnchorMax(Vector2::one);
  corner.SetPivot(Vector2::one);
  corner.SetAnchoredPosition({-5.0f, -5.0f});

  // The parent grows around its centred pivot, so all four of its edges move, and the corner has
  // to follow the upper-right one.
  Parent().SetSizeDelta({600.0f, 400.0f});
  EXPECT_EQ(stretched.rect().size(), Vector2(600.0f, 400.0f));
  EXPECT_EQ(corner.anchoredPosition(), Vector2(-5.0f, -5.0f));
  // Still 5 units inside the parent's upper-right corner (screen 200…800, 800…1200).
  const Rect screen = corner.GetScreenRect();
  EXPECT_NEAR(screen.xMax(), 795.0f, 1e-3f);
  EXPECT_NEAR(screen.yMax(), 1195.0f, 1e-3f);
}

// The anchored position is derived from the anchor point, here the parent's lower-left corner: 350
// − 300 = 50 and 925 − 900 = 25.
TEST_F(RectTransformTest, WorldPositionWritesShowInTheAnchoredPosition) {
  RectTransform& child = MakeRect("Child", Parent(), Vector2::zero, {10.0f, 10.0f});
  child.SetAnchorMin({0.0f, 0.0f});
  child.SetAnchorMax({0.0f, 0.0f});
  // The parent's lower-left corner is at screen (300, 900).
  child.SetPosition({350.0f, 925.0f, 0.0f});
  EXPECT_EQ(child.anchoredPosition(), Vector2(50.0f, 25.0f));
}

TEST_F(RectTransformTest, EdgeInsetAndAxisSizeSetters) {
  RectTransform& child = MakeRect("Child", Parent(), Vector2::zero, {10.0f, 10.0f});
  // The parent's top edge is at y 1100, so an inset of 15 puts the child's top at 1085, with its
  // height reaching down from there.
  child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15.0f, 50.0f);
  Rect screen = child.GetScreenRect();
  EXPECT_NEAR(screen.yMax(), 1085.0f, 1e-3f);
  EXPECT_NEAR(screen.height, 50.0f, 1e-3f);

  child.SetAnchorMin({0.0f, 0.0f});
  child.SetAnchorMax({1.0f, 1.0f});
  // The anchors span the parent's 200 units, so asking for a height of 230 leaves a size delta of
  // 30.
  child.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 200.0f + 30.0f);
  EXPECT_FLOAT_EQ(child.rect().height, 230.0f);
  EXPECT_FLOAT_EQ(child.sizeDelta().y, 30.0f);
}

TEST_F(RectTransformTest, ScreenPointTestsFollowRotationAndScale) {
  RectTransform& child = MakeRect("Child", Parent(), Vector2::zero, {200.0f, 20.0f});
  child.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // Turned upright around the centre (500, 1000): 20 wide, 200 tall.
  EXPECT_TRUE(child.ContainsScreenPoint({500.0f, 1090.0f}));
  // The unrotated strip spans x 400 to 600, so this point would be inside if the rotation were
  // ignored.
  EXPECT_FALSE(child.ContainsScreenPoint({590.0f, 1000.0f}));
  // Halves the upright strip to y 950 to 1050: the point at 1090 drops out and 1045 stays in.
  child.SetLocalScale({0.5f, 0.5f, 1.0f});
  EXPECT_FALSE(child.ContainsScreenPoint({500.0f, 1090.0f}));
  EXPECT_TRUE(child.ContainsScreenPoint({500.0f, 1045.0f}));
}

}  // namespace
}  // namespace engine
