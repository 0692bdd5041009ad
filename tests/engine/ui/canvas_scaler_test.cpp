/*
 * Checks how a canvas gets its scale factor from the screen size, and what that does to its root
 * rect and children. The parameterized cases set a screen, add a scaler and run one frame before
 * measuring, while the later tests resize the screen, ask for a factor directly or switch the
 * scaler off. Throughout, canvas units times the scale factor give screen pixels. The fixture's
 * screen starts at 1000 × 2000, and the tests that set no size of their own rely on that.
 */
#include "engine/ui/canvas_scaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// The game's layout: portrait 1242 × 2688, matched by width on screens at least that tall
// and by height on anything wider.
struct ScreenCase {
  // Used as the suffix of the test name, so it must be unique and hold only letters and digits.
  const char* name;
  int width;
  int height;
  // 0 follows the width ratio alone and 1 the height ratio alone; values between blend the two.
  float match;
  float scale;        // expected scale factor
  // This is the screen size divided by the scale. In the tall case 2400 / (1080/1242) gives a
  // height of 2760 units, more than the reference 2688.
  Vector2 canvasSize;  // expected root rect size in canvas units
};

class CanvasScalerScreens : public uitest::UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScalerScreens, FitsTheReferenceLayoutToTheScreen) {
  const ScreenCase& c = GetParam();
  // The size is set before the canvas is made and the frame is run, so the scaler sees the case's
  // screen and not the fixture's.
  Screen::SetSize(c.width, c.height);
  Canvas& canvas = MakeCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1242.0f, 2688.0f};
  scaler.matchWidthOrHeight = c.match;
  // The scaler's fields were filled in after it was added, so a frame has to pass before the
  // canvas shows their effect.
  world.Frame();

  EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
  const Rect rect = canvas.rectTransform()->rect();
  // The tolerance is wider than for the scale because these sizes run into the thousands: the
  // landscape case matched by height is about 4779 units wide.
  EXPECT_NEAR(rect.width, c.canvasSize.x, 0.05f);
  EXPECT_NEAR(rect.height, c.canvasSize.y, 0.05f);
  // The canvas covers the screen exactly, whatever its scale.
  const Rect screen = canvas.rectTransform()->GetScreenRect();
  EXPECT_NEAR(screen.x, 0.0f, 1e-3f);
  EXPECT_NEAR(screen.y, 0.0f, 1e-3f);
  EXPECT_NEAR(screen.width, static_cast<float>(c.width), 1e-2f);
  EXPECT_NEAR(screen.height, static_cast<float>(c.height), 1e-2f);
}

// The three cases cover both ends of the match range and its middle. Halfway, the ratios 1.288 and
// 0.335 blend to about 0.657, which makes the canvas about 2436 × 1370 units.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalerScreens,
    ::testing::Values(
        // 2400/1080 = 2.22 is taller than 2688/1242 = 2.16: match width, 1080/1242.
        ScreenCase{"TallMatchedByWidth", 1080, 2400, 0.0f, 1080.0f / 1242.0f, {1242.0f, 2400.0f * 1242.0f / 1080.0f}},
        // A landscape screen: match height, 900/2688.
        ScreenCase{"WideMatchedByHeight", 1600, 900, 1.0f, 900.0f / 2688.0f, {1600.0f * 2688.0f / 900.0f, 2688.0f}},
        // Halfway blends in log space: the geometric mean of the two ratios.
        ScreenCase{"WideHalfway", 1600, 900, 0.5f, std::sqrt((1600.0f / 1242.0f) * (900.0f / 2688.0f)),
                   {1600.0f / std::sqrt((1600.0f / 1242.0f) * (900.0f / 2688.0f)),
                    900.0f / std::sqrt((1600.0f / 1242.0f) * (900.0f / 2688.0f))}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

class CanvasScalerTest : public uitest::UiFixture {};

TEST_F(CanvasScalerTest, FollowsAScreenResizeAndKeepsAnchoredChildrenInPlace) {
  Canvas& canvas = MakeCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // Equal to the starting screen, so the scale is 1 at first and the strip's 200 units are 200
  // pixels.
  scaler.referenceResolution = {1000.0f, 2000.0f};
  // A banner strip pinned to the bottom edge, 200 units tall.
  RectTransform& strip = MakeRect("Strip", canvas.transform(), Vector2::zero, {0.0f, 200.0f});
  // The anchors span the full bottom edge, so a size delta of 0 in x means the full canvas width,
  // and with the pivot at the bottom a zero position rests the strip on that edge.
  strip.SetAnchorMin({0.0f, 0.0f});
  strip.SetAnchorMax({1.0f, 0.0f});
  strip.SetPivot({0.5f, 0.0f});
  strip.SetAnchoredPosition(Vector2::zero);
  world.Frame();
  EXPECT_NEAR(strip.GetScreenRect().height, 200.0f, 1e-3f);

  // Both sides halve, so both ratios are 0.5 and the result doesn't depend on the match setting.
  // The strip's 200 units become 100 pixels.
  Screen::SetSize(500, 1000);
  world.Frame();
  EXPECT_NEAR(canvas.scaleFactor(), 0.5f, 1e-6f);
  const Rect onScreen = strip.GetScreenRect();
  EXPECT_NEAR(onScreen.x, 0.0f, 1e-3f);
  EXPECT_NEAR(onScreen.y, 0.0f, 1e-3f);
  EXPECT_NEAR(onScreen.width, 500.0f, 1e-3f);
  EXPECT_NEAR(onScreen.height, 100.0f, 1e-3f);
  EXPECT_EQ(strip.anchoredPosition(), Vector2::zero);
}

TEST_F(CanvasScalerTest, ModesOtherThanMatchUseTheirOwnRule) {
  CanvasScaler& scaler = MakeCanvas("Canvas").gameObject().AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1000.0f, 1000.0f};
  // Passed straight to ComputeScaleFactor, so neither the real screen nor a frame plays a part.
  // Against the reference the ratios are 2 in width and 0.5 in height.
  const Vector2 screen{2000.0f, 500.0f};

  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(screen), 1.5f);

  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // Expand takes the smaller ratio, 0.5, and Shrink the larger, 2, so the two modes can't be
  // confused here.
  scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(screen), 0.5f);
  scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(screen), 2.0f);
  // Out-of-range match values clamp rather than extrapolate.
  scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  // Clamped to 1, this gives the height ratio, 0.5. Extrapolating in log space would give 2^-2 ×
  // 0.5^3, about 0.031.
  scaler.matchWidthOrHeight = 3.0f;
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(screen), 0.5f);
}

TEST_F(CanvasScalerTest, DisablingTheScalerReturnsTheCanvasToPixelSize) {
  Canvas& canvas = MakeCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {500.0f, 1000.0f};
  // Applies the scale at once, without a frame: 1000/500 and 2000/1000 are both 2.
  scaler.Handle();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
  // Disabling must itself put the factor back to 1, as no frame follows. The root rect is then as
  // wide as the screen, 1000 units.
  scaler.SetEnabled(false);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
  EXPECT_FLOAT_EQ(canvas.rectTransform()->rect().width, 1000.0f);
}

}  // namespace
}  // namespace engine
