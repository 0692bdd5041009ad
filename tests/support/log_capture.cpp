/*
 * Copies engine log entries into a vector through a sink registered for the object's lifetime; the
 * queries scan that vector under the mutex the sink also takes.
 */
#include "tests/support/log_capture.h"

#include <algorithm>

namespace testsupport {

LogCapture::LogCapture() {
  // The sink holds this, so the destructor must remove it by its token before the members go.
  token_ = engine::Debug::AddSink([this](const engine::LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
  });
}

LogCapture::~LogCapture() { engine::Debug::RemoveSink(token_); }

std::vector<std::string> LogCapture::Messages(engine::LogType type) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& entry : entries_) {
    if (entry.type == type) out.push_back(entry.message);
  }
  return out;
}

bool LogCapture::Contains(engine::LogType type, const std::string& message) const { return Count(type, message) > 0; }

int LogCapture::Count(engine::LogType type, const std::string& message) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const engine::LogEntry& entry) {
    return entry.type == type && entry.message == message;
  }));
}

}  // namespace testsupport
