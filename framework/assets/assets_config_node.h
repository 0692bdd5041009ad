#pragma once
// The "CoreAssets" configuration node: download time-out, how long unused temporary files
// are kept, and the configured resources with their server.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/assets_resource.h"
#include "framework/assets/assets_server_config.h"
#include "framework/core/config_node.h"

namespace Velmora::Assets {

class AssetsConfigNode final : public Config::ConfigNode {
 public:
  static constexpr std::string_view Key = "CoreAssets";
  static constexpr std::string_view DefaultAssetName = "Assets Config Node";

  // Milliseconds, for every download.
  int timeout = 60000;
  // Days a temporary file may go unaccessed before a start-up deletes it.
  int temporaryResourcesRetention = 7;
  AssetsServerConfig serverConfig{};
  std::vector<AssetsResource> resources{};

  void ReadFields(Config::FieldReader& reader) override;

  // Computed on first use and then kept (until the node is read again).
  std::chrono::hours TemporaryResourcesRetentionTimeSpan() const;

  // Throws std::invalid_argument when no resource has that identifier.
  AssetsResource& FindResource(std::string_view identifier);

 private:
  mutable std::optional<std::chrono::hours> retention_;
};

}  // namespace Velmora::Assets
