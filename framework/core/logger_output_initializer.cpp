/*
 * Feeds the loaders' configurations into the logger, first in one pass and then on each loader's
 * change event. LoadOutputsConfigs subscribes and loads; OnConfigChanged later swaps one config
 * and recomputes the autogenerate flag. That flag is on when at least one loader asks for it, or
 * when there are no loaders.
 */
#include "framework/core/logger_output_initializer.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "framework/core/logger.h"

namespace Velmora::FilteredLogger {

std::vector<std::unique_ptr<ILoggerOutputConfigLoader>>
LoggerOutputInitializer::CreateRegisteredLoaders() {
  auto& registry = engine::TypeRegistry<ILoggerOutputConfigLoader>::Global();
  std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders;
  for (const std::string& name : registry.Names()) {
    if (auto loader = registry.Create(name)) loaders.push_back(std::move(loader));
  }
  return loaders;
}

LoggerOutputInitializer::LoggerOutputInitializer(
    Logger& logger, std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders)
    : logger_(logger), loaders_(std::move(loaders)) {}

LoggerOutputInitializer::~LoggerOutputInitializer() {
  // subscriptions_ is shorter than loaders_ if loading never ran or stopped on an exception, hence
  // both bounds.
  for (std::size_t i = 0; i < loaders_.size() && i < subscriptions_.size(); ++i) {
    loaders_[i]->LoggerOutputConfigChangedFrom.Remove(subscriptions_[i]);
  }
}

void LoggerOutputInitializer::LoadOutputsConfigs() {
  if (loaders_.empty()) {
    logger_.SetAutogenerateCategories(true);
    return;
  }
  bool autogenerate = false;
  for (const auto& loader : loaders_) {
    // One subscription is pushed per loader, in loader order, which is what lets the destructor
    // pair them by index.
    subscriptions_.push_back(loader->LoggerOutputConfigChangedFrom.Add(
        [this](const ILoggerOutputConfigLoader::ConfigPtr& newConfig,
               const ILoggerOutputConfigLoader::ConfigPtr& oldConfig) {
          OnConfigChanged(newConfig, oldConfig);
        }));
    if (auto config = loader->Load()) {
      logger_.AddConfig(config);
      // A loader that returned no config has no say in the flag here.
      autogenerate = autogenerate || loader->AutogenerateCategories();
    }
  }
  logger_.SetAutogenerateCategories(autogenerate);
}

void LoggerOutputInitializer::OnConfigChanged(
    const ILoggerOutputConfigLoader::ConfigPtr& newConfig,
    const ILoggerOutputConfigLoader::ConfigPtr& oldConfig) {
  // Removal comes first because a loader may pass the same config as old and new; the other order
  // would end by removing it.
  if (oldConfig) logger_.RemoveConfig(oldConfig);
  if (newConfig) logger_.AddConfig(newConfig);
  logger_.SetAutogenerateCategories(AnyLoaderAutogenerates());
}

bool LoggerOutputInitializer::AnyLoaderAutogenerates() const {
  return std::any_of(loaders_.begin(), loaders_.end(),
                     [](const auto& loader) { return loader->AutogenerateCategories(); });
}

}  // namespace Velmora::FilteredLogger
