// The framework's part of the process reset: no dispatch seen, no callbacks waiting, no
// configuration node loaded.
#include "framework/core/config_store.h"
#include "framework/core/thread_utility.h"
#include "tests/support/process_state.h"

namespace {

const testsupport::ProcessState::Part kFramework{[] {
  Velmora::Utility::ThreadUtility::ResetDispatchStateForTests();
  Velmora::Config::ConfigStore::ClearCache();
}};

}  // namespace
