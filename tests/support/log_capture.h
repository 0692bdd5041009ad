#pragma once
// Records every engine log entry while alive; tests compare texts exactly. Entries may come
// from any thread; read them once the threads that log have finished.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/debug.h"

namespace testsupport {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<engine::LogEntry>& entries() const { return entries_; }
  std::vector<std::string> Messages(engine::LogType type) const;
  bool Contains(engine::LogType type, const std::string& message) const;
  int Count(engine::LogType type, const std::string& message) const;
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  int token_ = 0;
  mutable std::mutex mutex_;
  std::vector<engine::LogEntry> entries_;
};

}  // namespace testsupport
