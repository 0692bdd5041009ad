// The default window on displays of every shape: it keeps its size where it fits and shrinks
// to the usable area otherwise, keeping the portrait proportions.
#include "engine/gfx/window/window_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::FitWindowToArea;
using engine::WindowSize;

struct FitCase {
  std::string name;
  WindowSize wanted;
  WindowSize area;
  WindowSize fitted;
};

class WindowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, TheWindowFitsTheUsableAreaWithItsProportions) {
  const FitCase& c = GetParam();
  const WindowSize fitted = FitWindowToArea(c.wanted, c.area);
  EXPECT_EQ(fitted, c.fitted) << fitted.width << " x " << fitted.height;
  if (c.area.width > 0 && c.area.height > 0) {
    EXPECT_LE(fitted.width, c.area.width);
    EXPECT_LE(fitted.height, c.area.height);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFitTest,
    ::testing::Values(
        // 1080p less a 40-point panel: 1344 tall does not fit; 1040 / 1344 of 621 is 480.5.
        FitCase{"FullHdWithAPanel", {621, 1344}, {1920, 1040}, {480, 1040}},
        FitCase{"TallMonitorKeepsTheSize", {621, 1344}, {2560, 1400}, {621, 1344}},
        FitCase{"ExactFitIsKept", {621, 1344}, {621, 1344}, {621, 1344}},
        // Narrower than the window: the width decides.
        FitCase{"NarrowPortraitScreen", {621, 1344}, {600, 2000}, {600, 1298}},
        FitCase{"SmallLaptop", {621, 1344}, {1366, 728}, {336, 728}},
        FitCase{"UnknownDisplayLeavesTheSize", {621, 1344}, {0, 0}, {621, 1344}},
        FitCase{"TinyAreaStaysAtLeastOnePoint", {621, 1344}, {1, 1}, {1, 1}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

}  // namespace
