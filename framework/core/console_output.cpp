/*
 * Writes log entries to standard output under one process-wide mutex and registers the class with
 * the type registry by name. The overload with a context forwards to the one without.
 */
#include "framework/core/console_output.h"

#include <cstdio>
#include <mutex>

#include "engine/core/type_registry.h"

namespace Velmora::FilteredLogger {
namespace {
const engine::TypeRegistration<ILoggerOutput, ConsoleOutput> kRegistration("ConsoleOutput");
std::mutex gConsoleMutex;
}  // namespace

void ConsoleOutput::Log(std::string_view message, std::uint32_t, Severity severity) {
  // Any other severity is dropped before the lock is taken.
  if (severity != Severity::Info && severity != Severity::Warning && severity != Severity::Error) {
    return;
  }
  const std::lock_guard lock(gConsoleMutex);
  // Written by length, because a string_view need not end in a null character.
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fputc('\n', stdout);
  // Flushing each line keeps it from waiting in the buffer if the process dies.
  std::fflush(stdout);
}

void ConsoleOutput::Log(std::string_view message, std::uint32_t priority, Severity severity,
                        const engine::Object*) {
  Log(message, priority, severity);
}

}  // namespace Velmora::FilteredLogger
