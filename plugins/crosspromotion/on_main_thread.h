#pragma once
// Plug-in calls may come from any thread; the web views touch the scene, so they act on the
// main thread only.
#include <utility>

#include "engine/core/main_thread_dispatcher.h"

namespace plugins {

// True when the caller may act now (on the main thread, or outside a running loop);
// otherwise `work` is posted to run in the main thread's next dispatch.
template <class Work>
bool OnMainThread(Work&& work) {
  engine::MainThreadDispatcher* dispatcher = engine::MainThreadDispatcher::Current();
  if (dispatcher == nullptr || dispatcher->IsMainThread()) return true;
  dispatcher->Post(std::forward<Work>(work));
  return false;
}

}  // namespace plugins
