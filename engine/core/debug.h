#pragma once
// The engine log: what the game writes with Debug.Log and friends. Lines go to stderr with
// their severity and to every registered sink; tests register a sink and compare texts.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

enum class LogType { Log = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogType type = LogType::Log;
  std::string message;
  // Name of the context object at the time of logging (empty without one). Kept as a copy
  // because the object may be destroyed before a sink looks at the entry.
  std::string contextName;
};

using LogSink = std::function<void(const LogEntry&)>;

class Debug {
 public:
  static void Log(std::string_view message, const Object* context = nullptr);
  static void LogWarning(std::string_view message, const Object* context = nullptr);
  static void LogError(std::string_view message, const Object* context = nullptr);

  // Returns a token for RemoveSink. Sinks are called on the thread that logs; the log itself
  // is safe to call from any thread.
  static int AddSink(LogSink sink);
  static void RemoveSink(int token);

  // stderr echo is on by default; MARUDO_LOG_STDERR=0 in the environment turns it off.
  static void SetStderrEnabled(bool enabled);
  static bool StderrEnabled();

 private:
  static void Write(LogType type, std::string_view message, const Object* context);
};

}  // namespace engine
