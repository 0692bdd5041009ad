/*
 * Puts a factory for the recording output into the global type registry under the name that the
 * test config selects by default.
 */
#include "tests/framework/core/logger_test_support.h"

#include "engine/core/type_registry.h"

namespace fwtest {

void RegisterCaptureOutput() {
  engine::TypeRegistry<Velmora::FilteredLogger::ILoggerOutput>::Global().Register(
      CaptureOutput::kName, [] { return std::make_unique<CaptureOutput>(); });
}

}  // namespace fwtest
