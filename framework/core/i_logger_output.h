#pragma once
// A sink of accepted entries. Outputs are created by registered class name through
// engine::TypeRegistry<ILoggerOutput> and shared by every configuration naming that class.
// The logger calls them from whichever thread logs, without holding its lock, so an output
// must be safe to call concurrently.
#include <cstdint>
#include <string_view>

#include "framework/core/severity.h"

namespace engine {
class Object;
}

namespace Velmora::FilteredLogger {

class ILoggerOutput {
 public:
  virtual ~ILoggerOutput() = default;

  virtual void Log(std::string_view message, std::uint32_t priority, Severity severity) = 0;
  // `context` is the engine object the entry refers to; never null here (entries without one
  // go to the form above).
  virtual void Log(std::string_view message, std::uint32_t priority, Severity severity,
                   const engine::Object* context) = 0;
};

}  // namespace Velmora::FilteredLogger
