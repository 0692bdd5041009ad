/*
 * Initialize fetches the node from the store and counts as initialised even when that is null.
 */
#include "framework/core/logger_configurator_service.h"

#include "framework/core/config_store.h"

namespace Velmora::FilteredLogger {

void LoggerConfiguratorService::Initialize() {
  node_ = Config::ConfigStore::Get<LoggerConfiguratorConfigNode>();
  initialized_ = true;
}

}  // namespace Velmora::FilteredLogger
