/*
 * Passes log entries on to the engine's debug log, with the severity choosing the call. The form
 * without a context forwards to the one with it, so the severity mapping exists once.
 */
#include "framework/core/engine_output.h"

#include "engine/core/debug.h"
#include "engine/core/type_registry.h"

namespace Velmora::FilteredLogger {
namespace {
// Runs during static initialisation; a config selects this output by returning the same string
// from OutputProviderType.
const engine::TypeRegistration<ILoggerOutput, EngineOutput> kRegistration("EngineOutput");
}

void EngineOutput::Log(std::string_view message, std::uint32_t priority, Severity severity) {
  Log(message, priority, severity, nullptr);
}

void EngineOutput::Log(std::string_view message, std::uint32_t, Severity severity,
                       const engine::Object* context) {
  switch (severity) {
    case Severity::Error:
      engine::Debug::LogError(message, context);
      break;
    case Severity::Warning:
      engine::Debug::LogWarning(message, context);
      break;
    case Severity::Info:
      engine::Debug::Log(message, context);
      break;
    default:
      break;
  }
}

}  // namespace Velmora::FilteredLogger
