#include "app/stderr_log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/debug.h"

namespace app {

struct StderrLog::Filter {
  engine::LogType minimum = engine::LogType::Warning;
  bool repeats = false;  // show a line again each time it is logged
  std::mutex mutex;
  std::set<std::string> shown;

  void Write(const engine::LogEntry& entry) {
    if (static_cast<int>(entry.type) < static_cast<int>(minimum)) return;
    const char* severity = entry.type == engine::LogType::Error     ? "Error"
                           : entry.type == engine::LogType::Warning ? "Warning"
                                                                    : "Log";
    std::string line = std::string(severity) + ": " + entry.message;
    if (!entry.contextName.empty()) line += " (" + entry.contextName + ")";
    line += '\n';
    std::lock_guard lock(mutex);
    if (!repeats && !shown.insert(line).second) return;
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
};

StderrLog::StderrLog(LogLevel level) : previousEcho_(engine::Debug::StderrEnabled()) {
  engine::Debug::SetStderrEnabled(false);
  // The environment's switch (MARUDO_LOG_STDERR=0) and "none" both mean no log on stderr.
  if (!previousEcho_ || level == LogLevel::None) return;
  auto filter = std::make_shared<Filter>();
  filter->minimum = level == LogLevel::All       ? engine::LogType::Log
                    : level == LogLevel::Warning ? engine::LogType::Warning
                                                 : engine::LogType::Error;
  filter->repeats = level == LogLevel::All;
  // Shared with the sink: a thread that copied the sink list may call it after removal.
  sink_ = engine::Debug::AddSink([filter](const engine::LogEntry& entry) { filter->Write(entry); });
}

StderrLog::~StderrLog() {
  if (sink_ != 0) engine::Debug::RemoveSink(sink_);
  engine::Debug::SetStderrEnabled(previousEcho_);
}

}  // namespace app
