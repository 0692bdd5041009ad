#include "framework/core/core_host.h"

#include "framework/core/thread_utility.h"

namespace Velmora {

CoreHost::CoreHost() { Utility::ThreadUtility::SetMainThreadId(); }

void CoreHost::OnDispatch() { Utility::ThreadUtility::InvokeAwaitingCallbacks(); }

}  // namespace Velmora
