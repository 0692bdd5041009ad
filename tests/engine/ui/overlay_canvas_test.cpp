/*
 * Checks the overlay canvas helper by creating two overlays in one scene and inspecting their
 * components. The order matters: the first call finds no event system and brings one, which the
 * second must then reuse.
 */
#include "engine/ui/overlay_canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

class OverlayCanvasTest : public uitest::UiFixture {};

TEST_F(OverlayCanvasTest, ScalesWithTheScreenAboveTheGameAndBringsAnEventSystemOnlyWhereNoneIsUp) {
  GameObject& first =
      CreateOverlayCanvas(world.scene(), "Popup", {.sortingOrder = 900, .referenceResolution = {500.0f, 1000.0f}});
  world.Frame();

  ASSERT_NE(first.GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(first.GetComponent<Canvas>()->sortingOrder, 900);
  const CanvasScaler* scaler = first.GetComponent<CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
  // Both ratios are 2 here (1000/500 and 2000/1000), so the result holds for any match mode.
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({1000.0f, 2000.0f}), 2.0f);
  EXPECT_EQ(first.GetComponentsInChildren<EventSystem>(true).size(), 1u);

  // The first overlay's event system serves the second one too: two would fight over input.
  GameObject& second = CreateOverlayCanvas(world.scene(), "Ad", {});
  world.Frame();
  EXPECT_TRUE(second.GetComponentsInChildren<EventSystem>(true).empty());
  // The second overlay was made with empty options, so this checks the default.
  EXPECT_EQ(second.GetComponent<CanvasScaler>()->screenMatchMode, CanvasScaler::ScreenMatchMode::Expand);
}

}  // namespace
}  // namespace engine
