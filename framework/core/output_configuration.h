#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/core/category_config.h"
#include "framework/core/i_logger_output.h"
#include "framework/core/i_logger_output_config.h"

namespace Velmora::FilteredLogger {

// A config as the logger applies it. Immutable once made: the logger replaces the record,
// never edits it, so a thread that is logging keeps a consistent view.
struct OutputConfiguration {
  std::shared_ptr<ILoggerOutputConfig> config{};
  // The config's output, or the built-in configuration's when the config names a class that
  // is not a registered output; null only when neither is registered.
  std::shared_ptr<ILoggerOutput> output{};
  // Most "." segments first, each category once.
  std::vector<CategoryConfig> sortedCategories{};
  // Values of the config read when it was processed.
  int typeFilter = kAcceptAllTypeFilter;
  std::string outputProviderType{};
  bool disablesBuiltInOutput = false;
};

}  // namespace Velmora::FilteredLogger
