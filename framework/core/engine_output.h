#pragma once
#include "framework/core/i_logger_output.h"

namespace Velmora::FilteredLogger {

// Writes to the engine log (engine::Debug) as an info line, a warning or an error; any other
// severity value writes nothing.
class EngineOutput final : public ILoggerOutput {
 public:
  void Log(std::string_view message, std::uint32_t priority, Severity severity) override;
  void Log(std::string_view message, std::uint32_t priority, Severity severity,
           const engine::Object* context) override;
};

}  // namespace Velmora::FilteredLogger
