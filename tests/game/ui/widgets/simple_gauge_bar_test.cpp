/*
 * Checks how a gauge's fill and knob follow targetPerone, together with the rectangle helpers and
 * the spinning component used beside it. The gauge tests set a target, run frames and read the
 * fill or the knob's position, while SetPeroneManual takes effect without a frame. The helper
 * tests call static functions directly, and the spin test runs the world by seconds because the
 * rotation advances in physics steps.
 */
#include "game/ui/widgets/simple_gauge_bar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.h"
#include "game/ui/widgets/rect_transform_extensions.h"
#include "game/ui/widgets/simple_rotating.h"
#include "tests/game/ui/ui_test_fixture.h"

namespace marudo {
namespace {

class SimpleGaugeBarTest : public gameuitest::GameUiTest {
 protected:
  SimpleGaugeBar& MakeGauge(bool withKnob) {
    engine::GameObject& bar = MakeUi("Gauge", nullptr, {400.0f, 40.0f}, [&](engine::GameObject& go) {
      auto& gauge = go.AddComponent<SimpleGaugeBar>();
      gauge.background = &go.AddComponent<engine::Image>();
      gauge.playOnAwake = true;
    });
    auto& gauge = *bar.GetComponent<SimpleGaugeBar>();
    engine::Image& fill = MakeUi("Fill", &bar.transform(), {400.0f, 40.0f}).AddComponent<engine::Image>();
    fill.type = engine::Image::Type::Filled;
    // The fill and knob are children of the bar, so they can be linked only after it exists; this
    // is still before the first frame, when the gauge's Start runs.
    gauge.fillRect = &fill;
    if (withKnob) {
      gauge.usingKnob = true;
      gauge.knob = &MakeUi("Knob", &bar.transform(), {20.0f, 20.0f}).AddComponent<engine::Image>();
      gauge.knobStandardImg = &MakeUi("Track", &bar.transform(), {400.0f, 4.0f}).AddComponent<engine::Image>();
    }
    gauge.SetPeroneManual(0.0f);
    return gauge;
  }
};

TEST_F(SimpleGaugeBarTest, EasesAFixedFractionOfTheRestEveryFrame) {
  SimpleGaugeBar& gauge = MakeGauge(false);
  world.Frame();  // Start: the easing begins at its target, 0
  gauge.targetPerone = 1.0f;
  world.Frame();
  // One frame covers an eighth of the remaining distance: 0 + (1 - 0) × 0.125.
  EXPECT_FLOAT_EQ(gauge.fillRect->fillAmount(), 0.125f);
  world.Frames(15);
  // What is left shrinks by 0.875 per frame, so after 16 frames about 0.118 remains and the fill
  // stands near 0.882. The step depends on frames, not on elapsed time.
  EXPECT_NEAR(gauge.fillRect->fillAmount(), 1.0f - std::pow(0.875f, 16.0f), 1e-5f);
  EXPECT_NEAR(gauge.fillRect->fillAmount(), 0.88f, 0.005f);
}

TEST_F(SimpleGaugeBarTest, AManualValueJumpsAndAStoppedGaugeHolds) {
  SimpleGaugeBar& gauge = MakeGauge(false);
  world.Frame();
  gauge.SetPeroneManual(0.6f);
  EXPECT_FLOAT_EQ(gauge.fillRect->fillAmount(), 0.6f);
  gauge.StopGaugeRoutine();
  // With the routine stopped nobody reads the new target, so the fill must stay at 0.6 instead of
  // easing towards 0.
  gauge.targetPerone = 0.0f;
  world.Frames(5);
  EXPECT_FLOAT_EQ(gauge.fillRect->fillAmount(), 0.6f);
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "Pennow Gauge Routine Started"));
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "Pennow Gauge Routine Stopped"));
}

TEST_F(SimpleGaugeBarTest, TheKnobRidesAtTheTargetAcrossTheTrackWidth) {
  SimpleGaugeBar& gauge = MakeGauge(true);
  world.Frame();
  // The knob's x is (target - 0.5) × 400, the track's width: 0.75 gives 100. One frame is enough
  // because the knob takes the target itself, not the eased fill.
  for (auto [target, x] : {std::pair{0.0f, -200.0f}, {0.75f, 100.0f}, {1.0f, 200.0f}}) {
    gauge.targetPerone = target;
    world.Frame();
    EXPECT_FLOAT_EQ(gauge.knob->transform().localPosition().x, x) << target;
  }
}

TEST(RectTransformExtensionsTest, RemapFloatIsLinearAndUnclamped) {
  EXPECT_FLOAT_EQ(RectTransformExtensions::RemapFloat(5.0f, {0.0f, 10.0f}, {100.0f, 200.0f}), 150.0f);
  // 20 lies two input ranges above the start, so the result is 100 + 2 × 100, beyond the output
  // range.
  EXPECT_FLOAT_EQ(RectTransformExtensions::RemapFloat(20.0f, {0.0f, 10.0f}, {100.0f, 200.0f}), 300.0f);
  // A falling output range works too: 2 is halfway through 0 to 4, and halfway from 1 to -1 is 0.
  EXPECT_FLOAT_EQ(RectTransformExtensions::RemapFloat(2.0f, {0.0f, 4.0f}, {1.0f, -1.0f}), 0.0f);
}

TEST_F(SimpleGaugeBarTest, EdgeSettersInsetAStretchedRectangle) {
  auto& rect = static_cast<engine::RectTransform&>(MakeUi("Stretched", nullptr, {0.0f, 0.0f}).transform());
  rect.StretchToParent();
  RectTransformExtensions::SetLeft(rect, 10.0f);
  RectTransformExtensions::SetRight(rect, 20.0f);
  RectTransformExtensions::SetTop(rect, 30.0f);
  RectTransformExtensions::SetBottom(rect, 40.0f);
  EXPECT_FLOAT_EQ(rect.offsetMin().x, 10.0f);
  EXPECT_FLOAT_EQ(rect.offsetMin().y, 40.0f);
  // Right and top insets are stored as negative offsets from the parent's upper corner, while left
  // and bottom are stored as given.
  EXPECT_FLOAT_EQ(rect.offsetMax().x, -20.0f);
  EXPECT_FLOAT_EQ(rect.offsetMax().y, -30.0f);
  // The width loses the left and right insets, 10 + 20, and the height loses the top and bottom
  // ones, 30 + 40.
  EXPECT_FLOAT_EQ(rect.rect().width, 1000.0f - 30.0f);
  EXPECT_FLOAT_EQ(rect.rect().height, 2000.0f - 70.0f);
}

TEST_F(SimpleGaugeBarTest, ASpinTurnsAtItsRatePerSecondOfPhysicsTime) {
  engine::GameObject& spinner = world.scene().CreateObject("Spinner");
  spinner.AddComponent<SimpleRotating>().persistantRotatingVec = {0.0f, 90.0f, 0.0f};
  world.Seconds(0.5);
  // 25 physics steps of 1.8 degrees, give or take the step the spin starts in.
  EXPECT_NEAR(spinner.transform().localEulerAngles().y, 45.0f, 2.0f * 1.8f + 0.01f);
  spinner.GetComponent<SimpleRotating>()->RotateStart(false);
  // The angle is taken after the stop, so a single further physics step of 1.8 degrees would fail
  // the exact comparison.
  float stopped = spinner.transform().localEulerAngles().y;
  world.Seconds(0.2);
  EXPECT_FLOAT_EQ(spinner.transform().localEulerAngles().y, stopped);
}

}  // namespace
}  // namespace marudo
