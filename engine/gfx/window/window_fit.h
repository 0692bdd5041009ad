#pragma once
// Sizes a window to a display: the wanted size when it fits, else the largest size of the same
// proportions that does, so a tall portrait window never runs off a landscape monitor.
namespace engine {

struct WindowSize {
  int width = 0;  // window points
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// `area` is the display's usable area in points (without panels and docks); an empty area
// (unknown display) leaves `wanted` as it is. Never smaller than 1 × 1.
WindowSize FitWindowToArea(WindowSize wanted, WindowSize area);

}  // namespace engine
