#pragma once
// One pulse the desktop haptics stand-in was asked for.
#include "plugins/haptics/haptic_types.h"

namespace plugins {

struct HapticPulse {
  HapticTypes type = HapticTypes::Selection;
  // Game time (Time.time, seconds) of the request: the game spaces its pulse trains in game
  // time, so that is the clock a test compares against.
  double time = 0.0;
  friend bool operator==(const HapticPulse&, const HapticPulse&) = default;
};

}  // namespace plugins
