/*
 * Declares the link between the configuration loaders and the logger. The object takes ownership
 * of the loaders it is given, and LoadOutputsConfigs then connects them. From that point until
 * destruction, their change events reach the logger through it.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "framework/core/i_logger_output_config_loader.h"

namespace Velmora::FilteredLogger {

class Logger;

// Owns the loaders and keeps the logger's configurations in step with them.
class LoggerOutputInitializer {
 public:
  // One instance of every registered ILoggerOutputConfigLoader, in registration order.
  static std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> CreateRegisteredLoaders();

  LoggerOutputInitializer(Logger& logger,
                          std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders);
  ~LoggerOutputInitializer();
  // Not copyable: the loaders' callbacks hold this object's address.
  LoggerOutputInitializer(const LoggerOutputInitializer&) = delete;
  LoggerOutputInitializer& operator=(const LoggerOutputInitializer&) = delete;

  // Call once, since each call subscribes to every loader again.
  void LoadOutputsConfigs();

  const std::vector<std::unique_ptr<ILoggerOutputConfigLoader>>& loaders() const {
    return loaders_;
  }

 private:
  void OnConfigChanged(const ILoggerOutputConfigLoader::ConfigPtr& newConfig,
                       const ILoggerOutputConfigLoader::ConfigPtr& oldConfig);
  bool AnyLoaderAutogenerates() const;

  // Borrowed, so the logger must outlive this object's use of it.
  Logger& logger_;
  std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders_;
  // Entry i belongs to loaders_[i].
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace Velmora::FilteredLogger
