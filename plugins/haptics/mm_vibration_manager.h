#pragma once
// The haptics plug-in, with the calls of the mobile plug-in the game uses:
//
//   MMVibrationManager::Haptic(HapticTypes::Success);
//   MMVibrationManager::SetHapticsActive(false);   // every later pulse is ignored
//
// The switch belongs to the plug-in, not to the game's settings, and is not persisted: it
// starts on at every launch. A desktop has no vibration motor, so a pulse that is let through
// is recorded (kind and game time) for tests and bots to inspect; nothing is logged per pulse,
// because rounds pulse on every step and hit.
//
// Main thread only, like the game code that calls it.
#include <vector>

#include "engine/core/bounded_record.h"
#include "plugins/haptics/haptic_pulse.h"
#include "plugins/haptics/haptic_types.h"

namespace plugins {

class MMVibrationManager {
 public:
  static void Haptic(HapticTypes type);

  static void SetHapticsActive(bool active);
  static bool HapticsActive();

  // The last pulses let through (BoundedRecord's capacity) since the start or the last
  // ClearRecorded, oldest first.
  static std::vector<HapticPulse> RecordedPulses();
  static void ClearRecorded();
};

}  // namespace plugins
