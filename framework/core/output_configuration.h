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
  // Null when the config's output class is not a registered output.
  std::shared_ptr<ILoggerOutput> output{};
  // Most "." segments first, each category once.
  std::vector<CategoryConfig> sortedCategories{};
  // Values of the config read when it was processed.
  int typeFilter = kAcceptAllTypeFilter;
  std::string outputProviderType{};
  bool disablesBuiltInOutput = false;
};

}  // namespace Velmora::FilteredLogger
