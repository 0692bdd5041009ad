/*
 * Copies engine log entries to a file through a sink registered with engine::Debug. The sink holds
 * its own share of the file and mutex, so it does not depend on the LogFile object.
 */
#include "app/log_file.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/debug.h"

namespace app {
namespace {

const char* Severity(engine::LogType type) {
  switch (type) {
    case engine::LogType::Warning: return "Warning";
    case engine::LogType::Error: return "Error";
    case engine::LogType::Log: break;
  }
  return "Log";
}

}  // namespace

LogFile::LogFile(const std::filesystem::path& path) {
  auto target = std::make_shared<Target>();
  target->file = std::fopen(path.c_str(), "w");
  if (target->file == nullptr) {
    engine::Debug::LogError("marudo3d: could not write the log file " + path.string() + " (" + std::strerror(errno) +
                            "); the log goes only to stderr this run. Make the data folder writable to keep it.");
    return;
  }
  sink_ = engine::Debug::AddSink([target](const engine::LogEntry& entry) {
    std::string line = std::string(Severity(entry.type)) + ": " + entry.message;
    if (!entry.contextName.empty()) line += " (" + entry.contextName + ")";
    line += '\n';
    // The line is built before locking, and one lock covers both write and flush, so lines from
    // different threads do not mix.
    std::lock_guard lock(target->mutex);
    std::fwrite(line.data(), 1, line.size(), target->file);
    std::fflush(target->file);
  });
}

LogFile::~LogFile() {
  // Zero means the file never opened and no sink was added.
  if (sink_ != 0) engine::Debug::RemoveSink(sink_);
}

}  // namespace app
