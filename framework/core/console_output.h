#pragma once
#include "framework/core/i_logger_output.h"

namespace Velmora::FilteredLogger {

// One line on standard output per Info, Warning or Error entry; the context is ignored.
// Lines from several threads never interleave.
class ConsoleOutput final : public ILoggerOutput {
 public:
  void Log(std::string_view message, std::uint32_t priority, Severity severity) override;
  void Log(std::string_view message, std::uint32_t priority, Severity severity,
           const engine::Object* context) override;
};

}  // namespace Velmora::FilteredLogger
