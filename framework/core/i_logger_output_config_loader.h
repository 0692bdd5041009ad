#pragma once
// A source of one logger configuration. Loaders register with
// engine::TypeRegistry<ILoggerOutputConfigLoader> from their own .cpp; the logger creates one
// of each when it is created.
#include <memory>

#include "engine/core/event.h"
#include "framework/core/i_logger_output_config.h"

namespace Velmora::FilteredLogger {

class ILoggerOutputConfigLoader {
 public:
  using ConfigPtr = std::shared_ptr<ILoggerOutputConfig>;

  virtual ~ILoggerOutputConfigLoader() = default;

  // Repeated calls give the same configuration until the loader raises a change. Null: none.
  virtual ConfigPtr Load() = 0;
  virtual bool AutogenerateCategories() const = 0;

  // (new config, old config); either may be null. Raised with one config as both when its
  // values changed in place.
  engine::Event<ConfigPtr, ConfigPtr> LoggerOutputConfigChangedFrom;
};

}  // namespace Velmora::FilteredLogger
