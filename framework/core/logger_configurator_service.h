#pragma once
// Exposes the "logger" node to other services (which may declare that they start after it)
// and reports itself initialised at once; the logger itself reads the node through
// LoggerConfiguratorOutputLoader.
#include <memory>

#include "framework/core/i_service.h"
#include "framework/core/logger_configurator_config_node.h"

namespace Velmora::FilteredLogger {

class LoggerConfiguratorService final : public Initialization::IService {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize() override;
  void Deinitialize() override { initialized_ = false; }

  // Null when the store has no "logger" node.
  const std::shared_ptr<LoggerConfiguratorConfigNode>& LoggerOutputConfig() const { return node_; }

 private:
  bool initialized_ = false;
  std::shared_ptr<LoggerConfiguratorConfigNode> node_;
};

}  // namespace Velmora::FilteredLogger
