/*
 * Creates the logger lazily with double-checked locking: an atomic pointer serves later calls
 * without the mutex, and the factory runs under it. Ownership stays in owned_, while logger_
 * publishes the raw pointer. A failed attempt leaves both null, so the next call runs the factory
 * again.
 */
#include "framework/core/logger_holder.h"

#include <exception>
#include <string>

#include "engine/core/debug.h"

namespace Velmora::FilteredLogger {
namespace {

class ConstructingThreadMark {
 public:
  explicit ConstructingThreadMark(std::atomic<std::thread::id>& mark) : mark_(mark) {
    mark_.store(std::this_thread::get_id());
  }
  ~ConstructingThreadMark() { mark_.store(std::thread::id{}); }
  ConstructingThreadMark(const ConstructingThreadMark&) = delete;
  ConstructingThreadMark& operator=(const ConstructingThreadMark&) = delete;

 private:
  std::atomic<std::thread::id>& mark_;
};

}  // namespace

Logger* LoggerHolder::Get() {
  if (Logger* logger = logger_.load(std::memory_order_acquire)) return logger;
  // Must precede the lock: std::mutex is not recursive, so a log call from inside the factory
  // would block on its own thread. When nothing is being created the mark is a default id, which
  // equals no running thread's.
  if (constructingThread_.load() == std::this_thread::get_id()) return nullptr;
  const std::lock_guard lock(createMutex_);
  // Another thread may have finished creating the logger while this one waited.
  if (Logger* logger = logger_.load(std::memory_order_acquire)) return logger;
  std::string failure;
  {
    const ConstructingThreadMark mark(constructingThread_);
    try {
      owned_ = factory_();
    } catch (const std::exception& error) {
      failure = error.what();
    } catch (...) {
      failure = "an exception that is not a std::exception";
    }
  }
  if (!owned_) {
    if (!failureReported_) {
      failureReported_ = true;
      engine::Debug::LogError("[Log] The framework's logger could not be created (" +
                              (failure.empty() ? std::string("no logger was made") : failure) +
                              "); entries go to the engine log unfiltered until it can be, and every entry tries "
                              "again. Fix the cause, usually the \"logger\" configuration node.");
    }
    return nullptr;
  }
  failureReported_ = false;
  // Release pairs with the acquire loads, so a thread that sees the pointer also sees the
  // constructed logger.
  logger_.store(owned_.get(), std::memory_order_release);
  return owned_.get();
}

}  // namespace Velmora::FilteredLogger
