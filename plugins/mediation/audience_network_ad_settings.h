#pragma once
// The desktop's audience-network settings class: it only records the data-processing options
// it was given ("setDataProcessingOptions [] 0 0"), which is all a desktop has of it.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "plugins/api/audience_network_ad_settings.h"

namespace plugins {

class AudienceNetworkAdSettings final : public IAudienceNetworkAdSettings {
 public:
  static const std::shared_ptr<AudienceNetworkAdSettings>& Shared() {
    static const std::shared_ptr<AudienceNetworkAdSettings> shared = std::make_shared<AudienceNetworkAdSettings>();
    return shared;
  }

  void setDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override {
    std::string list;
    for (const std::string& option : options) list += (list.empty() ? "" : ",") + option;
    calls_.push_back("setDataProcessingOptions [" + list + "] " + std::to_string(country) + " " + std::to_string(state));
  }

  const std::vector<std::string>& RecordedCalls() const { return calls_; }
  void Reset() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
};

}  // namespace plugins
