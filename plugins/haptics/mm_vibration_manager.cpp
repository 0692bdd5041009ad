/*
 * Keeps one switch and one bounded list of pulses behind static calls; a request made while the
 * switch is off leaves no entry, so the list shows what was let through, not what was asked for.
 */
#include "plugins/haptics/mm_vibration_manager.h"

#include "engine/core/time.h"

namespace plugins {
namespace {

struct HapticsState {
  bool active = true;
  engine::BoundedRecord<HapticPulse> pulses;
};

HapticsState& State() {
  static HapticsState state;
  return state;
}

}  // namespace

void MMVibrationManager::Haptic(HapticTypes type) {
  HapticsState& state = State();
  if (!state.active) return;
  state.pulses.Add(HapticPulse{type, engine::Time::timeAsDouble()});
}

void MMVibrationManager::SetHapticsActive(bool active) { State().active = active; }

bool MMVibrationManager::HapticsActive() { return State().active; }

std::vector<HapticPulse> MMVibrationManager::RecordedPulses() { return State().pulses.Entries(); }

void MMVibrationManager::ClearRecorded() { State().pulses.Clear(); }

}  // namespace plugins
