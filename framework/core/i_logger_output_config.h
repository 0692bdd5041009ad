#pragma once
#include <string>
#include <vector>

#include "framework/core/category_config.h"

namespace Velmora::FilteredLogger {

// What one output receives. The logger reads these when the config is added (or re-added by a
// loader's change event): changing a config that is registered takes effect on re-adding.
class ILoggerOutputConfig {
 public:
  virtual ~ILoggerOutputConfig() = default;

  virtual std::vector<CategoryConfig> Categories() const = 0;
  virtual int TypeFilter() const = 0;
  // Registered name of the output class (see ILoggerOutput), "EngineOutput" for instance.
  virtual std::string OutputProviderType() const = 0;
  virtual bool DisableBuiltInOutput() const = 0;
};

}  // namespace Velmora::FilteredLogger
