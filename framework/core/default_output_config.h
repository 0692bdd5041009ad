/*
 * Answers the logger with constants, except for the output class name, which callers may replace.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "framework/core/i_logger_output_config.h"

namespace Velmora::FilteredLogger {

// The built-in configuration: everything to one output, no category rules.
class DefaultOutputConfig final : public ILoggerOutputConfig {
 public:
  std::vector<CategoryConfig> Categories() const override { return {}; }
  int TypeFilter() const override { return kAcceptAllTypeFilter; }
  std::string OutputProviderType() const override { return outputProviderType_; }
  // The logger reads the name when the config is added, so a later change needs re-adding.
  void SetOutputProviderType(std::string name) { outputProviderType_ = std::move(name); }
  bool DisableBuiltInOutput() const override { return false; }

 private:
  // Matches the name under which EngineOutput registers itself.
  std::string outputProviderType_ = "EngineOutput";
};

}  // namespace Velmora::FilteredLogger
