/*
 * Forwards construction and dispatch to ThreadUtility and Platform::Application, so the host keeps
 * no state of its own.
 */
#include "framework/core/core_host.h"

#include "framework/core/platform_application.h"
#include "framework/core/thread_utility.h"

namespace Velmora {

CoreHost::CoreHost() {
  Utility::ThreadUtility::SetMainThreadId();
  Platform::Application::CacheRuntimeValues();
}

void CoreHost::OnDispatch() { Utility::ThreadUtility::InvokeAwaitingCallbacks(); }

}  // namespace Velmora
