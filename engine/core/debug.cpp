#include "engine/core/debug.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {
namespace {

using SinkList = std::vector<std::pair<int, LogSink>>;

// Copied on change, so a line being written keeps the list it started with (a sink may remove
// itself or add another while it is called) and writing takes only a reference, not a copy.
struct SinkTable {
  std::mutex mutex;
  std::shared_ptr<const SinkList> sinks = std::make_shared<const SinkList>();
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

// stderr is unbuffered: one write keeps the line whole. Built on the stack when it fits, so a
// line costs no heap and stays safe from destructors of statics at exit.
void WriteStderrLine(LogType type, const LogEntry& entry) {
  const std::string_view parts[] = {Prefix(type), ": ", entry.message, entry.contextName.empty() ? "" : " (",
                                    entry.contextName, entry.contextName.empty() ? "" : ")", "\n"};
  std::size_t length = 0;
  for (std::string_view part : parts) length += part.size();
  std::array<char, 1024> onStack;
  std::string onHeap;
  char* line = onStack.data();
  if (length > onStack.size()) {
    onHeap.resize(length);
    line = onHeap.data();
  }
  std::size_t at = 0;
  for (std::string_view part : parts) {
    std::memcpy(line + at, part.data(), part.size());
    at += part.size();
  }
  std::fwrite(line, 1, length, stderr);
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
  auto changed = std::make_shared<SinkList>(*table.sinks);
  changed->emplace_back(token, std::move(sink));
  table.sinks = std::move(changed);
  return token;
}

void Debug::RemoveSink(int token) {
  auto& table = Sinks();
  std::lock_guard lock(table.mutex);
  auto changed = std::make_shared<SinkList>(*table.sinks);
  std::erase_if(*changed, [token](const auto& entry) { return entry.first == token; });
  table.sinks = std::move(changed);
}

void Debug::SetStderrEnabled(bool enabled) { StderrFlag() = enabled ? 1 : 0; }
bool Debug::StderrEnabled() { return StderrFlag() != 0; }

void Debug::Write(LogType type, std::string_view message, const Object* context) {
  LogEntry entry;
  entry.type = type;
  entry.message = std::string(message);
  if (context != nullptr) entry.contextName = context->name();

  if (StderrEnabled()) WriteStderrLine(type, entry);

  std::shared_ptr<const SinkList> sinks;
  {
    auto& table = Sinks();
    std::lock_guard lock(table.mutex);
    sinks = table.sinks;
  }
  for (const auto& [token, sink] : *sinks) sink(entry);
}

}  // namespace engine
