/*
 * Registers the loader under its type name, so code that creates loaders from the registry can
 * make it. Load takes the node from the store and moves the update subscription whenever the store
 * returns a different node. An update of the held node is announced as a config change.
 */
#include "framework/core/logger_configurator_output_loader.h"

#include "engine/core/type_registry.h"
#include "framework/core/config_store.h"

namespace Velmora::FilteredLogger {
namespace {
const engine::TypeRegistration<ILoggerOutputConfigLoader, LoggerConfiguratorOutputLoader>
    kRegistration("LoggerConfiguratorOutputLoader");
}

// The callback captures this and the node is shared, so the subscription must not outlast the
// loader.
LoggerConfiguratorOutputLoader::~LoggerConfiguratorOutputLoader() {
  if (node_) node_->OnExternalUpdate.Remove(nodeSubscription_);
}

ILoggerOutputConfigLoader::ConfigPtr LoggerConfiguratorOutputLoader::Load() {
  std::shared_ptr<LoggerConfiguratorConfigNode> node =
      Config::ConfigStore::Get<LoggerConfiguratorConfigNode>();
  if (node != node_) {
    if (node_) node_->OnExternalUpdate.Remove(nodeSubscription_);
    nodeSubscription_ = {};
    node_ = std::move(node);
    if (node_) {
      nodeSubscription_ = node_->OnExternalUpdate.Add([this] {
        LoggerOutputConfigChangedFrom.Invoke(node_, node_);
      });
    }
  }
  return node_;
}

bool LoggerConfiguratorOutputLoader::AutogenerateCategories() const {
  return node_ && node_->CurrentSettings().autogenerateCategories;
}

}  // namespace Velmora::FilteredLogger
