#include "engine/gfx/window/window_fit.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowSize FitWindowToArea(WindowSize wanted, WindowSize area) {
  if (wanted.width <= 0 || wanted.height <= 0 || area.width <= 0 || area.height <= 0) return wanted;
  if (wanted.width <= area.width && wanted.height <= area.height) return wanted;
  const double scale = std::min(double(area.width) / wanted.width, double(area.height) / wanted.height);
  // Rounded down, so that the fitted window never pokes a pixel out of the area.
  return {std::max(1, int(std::floor(wanted.width * scale))), std::max(1, int(std::floor(wanted.height * scale)))};
}

}  // namespace engine
