#pragma once
// Makes the process's logger on first use and keeps it. The creating thread gets no logger
// while the logger's constructor runs (a loader that logs writes to the engine log), and
// neither does a call whose attempt failed: a constructor that throws is reported once on the
// engine log and tried again at the next call, so the filters apply as soon as the logger can
// be made. Other threads wait while one creates it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/core/logger.h"

namespace Velmora::FilteredLogger {

class LoggerHolder {
 public:
  using Factory = std::function<std::unique_ptr<Logger>()>;

  explicit LoggerHolder(Factory factory) : factory_(std::move(factory)) {}
  LoggerHolder(const LoggerHolder&) = delete;
  LoggerHolder& operator=(const LoggerHolder&) = delete;

  // Null only on the creating thread during creation, or when this call's attempt failed.
  Logger* Get();
  bool IsCreated() const { return logger_.load(std::memory_order_acquire) != nullptr; }

 private:
  Factory factory_;
  std::mutex createMutex_;
  std::atomic<Logger*> logger_{nullptr};
  std::atomic<std::thread::id> constructingThread_{};
  std::unique_ptr<Logger> owned_;
  // Guarded by createMutex_: a failure is reported once until a creation succeeds.
  bool failureReported_ = false;
};

}  // namespace Velmora::FilteredLogger
