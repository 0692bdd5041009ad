#pragma once
// Gives the logger the "logger" configuration node, and re-applies it whenever the node's
// values are replaced at run time (same config as old and new: the logger re-processes it
// in place, no duplicate).
#include <memory>

#include "engine/core/event.h"
#include "framework/core/i_logger_output_config_loader.h"
#include "framework/core/logger_configurator_config_node.h"

namespace Velmora::FilteredLogger {

class LoggerConfiguratorOutputLoader final : public ILoggerOutputConfigLoader {
 public:
  LoggerConfiguratorOutputLoader() = default;
  ~LoggerConfiguratorOutputLoader() override;
  LoggerConfiguratorOutputLoader(const LoggerConfiguratorOutputLoader&) = delete;
  LoggerConfiguratorOutputLoader& operator=(const LoggerConfiguratorOutputLoader&) = delete;

  // The store's node (null when the store has none), the same instance on repeated calls.
  ConfigPtr Load() override;
  // The current settings' flag; false while no node is held.
  bool AutogenerateCategories() const override;

  const std::shared_ptr<LoggerConfiguratorConfigNode>& node() const { return node_; }

 private:
  std::shared_ptr<LoggerConfiguratorConfigNode> node_;
  engine::Subscription nodeSubscription_;
};

}  // namespace Velmora::FilteredLogger
