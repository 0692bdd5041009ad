#include "framework/core/each_frame.h"

#include <memory>
#include <utility>

#include "engine/core/main_thread_dispatcher.h"

namespace Velmora::Utility {
namespace {

void Schedule(engine::MainThreadDispatcher& dispatcher, std::shared_ptr<std::function<bool()>> step) {
  // Work posted during a dispatch waits for the next one, so re-posting gives one run a frame.
  dispatcher.Post([&dispatcher, step] {
    if ((*step)()) Schedule(dispatcher, step);
  });
}

}  // namespace

bool EachFrame::Run(std::function<bool()> step) {
  engine::MainThreadDispatcher* dispatcher = engine::MainThreadDispatcher::Current();
  if (dispatcher == nullptr || !step) return false;
  Schedule(*dispatcher, std::make_shared<std::function<bool()>>(std::move(step)));
  return true;
}

}  // namespace Velmora::Utility
