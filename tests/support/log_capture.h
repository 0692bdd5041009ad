#pragma once
// Records every engine log entry while alive; tests compare texts exactly.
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
  void Clear() { entries_.clear(); }

 private:
  int token_ = 0;
  std::vector<engine::LogEntry> entries_;
};

}  // namespace testsupport
