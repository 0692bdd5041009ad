// The stand-ins' part of the process reset: nothing recorded, haptics switched on as at
// launch. Registering them stays with the fixtures that want them.
#include "plugins/firebase/firebase_analytics.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "tests/support/process_state.h"

namespace {

const testsupport::ProcessState::Part kPlugins{[] {
  plugins::FirebaseAnalytics::Shared()->ClearRecorded();
  plugins::MMVibrationManager::SetHapticsActive(true);
  plugins::MMVibrationManager::ClearRecorded();
}};

}  // namespace
