#include "engine/core/debug.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {
namespace {

struct SinkTable {
  std::mutex mutex;
  std::vector<std::pair<int, LogSink>> sinks;
  int nextToken = 1;
};

// Never freed, so that logging from destructors of statics at exit stays safe.
SinkTable& Sinks() {
  static SinkTable* table = new SinkTable();
  return *table;
}

std::atomic<int>& StderrFlag() {
  static std::atomic<int> flag{[] {
    const char* env = std::getenv("MARUDO_LOG_STDERR");
    return (env != nullptr && std::strcmp(env, "0") == 0) ? 0 : 1;
  }()};
  return flag;
}

const char* Prefix(LogType type) {
  switch (type) {
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Log: break;
  }
  return "Log";
}

}  // namespace

void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) {
  Write(LogType::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

int Debug::AddSink(LogSink sink) {
  auto& table = Sinks();
  std::lock_guard lock(table.mutex);
  const int token = table.nextToken++;
  table.sinks.emplace_back(token, std::move(sink));
  return token;
}

void Debug::RemoveSink(int token) {
  auto& table = Sinks();
  std::lock_guard lock(table.mutex);
  std::erase_if(table.sinks, [token](const auto& entry) { return entry.first == token; });
}

void Debug::SetStderrEnabled(bool enabled) { StderrFlag() = enabled ? 1 : 0; }
bool Debug::StderrEnabled() { return StderrFlag() != 0; }

void Debug::Write(LogType type, std::string_view message, const Object* context) {
  LogEntry entry;
  entry.type = type;
  entry.message = std::string(message);
  if (context != nullptr) entry.contextName = context->name();

  if (StderrEnabled()) {
    std::string line = std::string(Prefix(type)) + ": " + entry.message;
    if (!entry.contextName.empty()) line += " (" + entry.contextName + ")";
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  }

  // Copy the sinks so one may remove itself (or add another) while being called.
  std::vector<LogSink> sinks;
  {
    auto& table = Sinks();
    std::lock_guard lock(table.mutex);
    sinks.reserve(table.sinks.size());
    for (auto& [token, sink] : table.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(entry);
}

}  // namespace engine
