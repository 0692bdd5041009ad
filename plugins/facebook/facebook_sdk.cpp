/*
 * Imitates the SDK's start-up and records what it is told. Init posts a timed completion to the
 * dispatcher, and that completion sets initialized_ before it runs the caller's callback, so the
 * callback already sees IsInitialized as true. Init and the setters go through Note, which logs
 * and stores a line.
 */
#include "plugins/facebook/facebook_sdk.h"

#include "engine/core/debug.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/core/time.h"

namespace plugins {

const std::shared_ptr<FacebookSdk>& FacebookSdk::Shared() {
  // Init's weak_from_this works only on an object owned by a shared_ptr, as this one is.
  static const std::shared_ptr<FacebookSdk> shared = std::make_shared<FacebookSdk>();
  return shared;
}

void FacebookSdk::Init(const std::string& appId, const std::string& locale, std::function<void()> onInitComplete) {
  Note("Init " + appId + " " + locale);
  engine::MainThreadDispatcher* dispatcher = engine::MainThreadDispatcher::Current();
  if (dispatcher == nullptr) {
    engine::Debug::LogWarning("Facebook: Init without an engine loop never completes");
    return;
  }
  // The posted completion must not keep the object alive; if it is gone by then, the callback is
  // dropped too.
  std::weak_ptr<FacebookSdk> weak = weak_from_this();
  dispatcher->PostAtRealtime(engine::Time::realtimeSinceStartupAsDouble() + kInitSeconds,
                             [weak, callback = std::move(onInitComplete)] {
                               const auto self = weak.lock();
                               if (!self) return;
                               self->initialized_ = true;
                               self->Note("InitComplete");
                               if (callback) callback();
                             });
}

void FacebookSdk::SetDataProcessingOptions(const std::vector<std::string>& options) {
  std::string text;
  // The options "a" and "b" are noted as [a,b], and an empty list as [].
  for (const std::string& option : options) text += (text.empty() ? "" : ",") + option;
  Note("SetDataProcessingOptions [" + text + "]");
}

void FacebookSdk::SetAdvertiserTrackingEnabled(bool enabled) {
  advertiserTracking_ = enabled;
  Note(std::string("SetAdvertiserTrackingEnabled ") + (enabled ? "true" : "false"));
}

void FacebookSdk::Reset() {
  initialized_ = false;
  // Empty means the flag was not set, which differs from false.
  advertiserTracking_.reset();
  calls_.Clear();
}

void FacebookSdk::Note(std::string call) {
  engine::Debug::Log("Facebook: " + call);
  calls_.Add(std::move(call));
}

}  // namespace plugins
