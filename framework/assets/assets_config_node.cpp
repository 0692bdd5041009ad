/*
 * Reads the assets settings, keeps the retention period as a computed duration and looks resources
 * up by identifier.
 */
#include "framework/assets/assets_config_node.h"

#include <stdexcept>

#include "framework/core/composite_format.h"
#include "framework/core/config_store.h"

namespace Velmora::Assets {
namespace {
const Config::ConfigNodeRegistration<AssetsConfigNode> kRegistration;
}

void AssetsConfigNode::ReadFields(Config::FieldReader& reader) {
  reader.Read("timeout", timeout);
  reader.Read("temporaryResourcesRetention", temporaryResourcesRetention);
  reader.Read("serverConfig", serverConfig);
  reader.Read("resources", resources);
  // Without this, a second read would keep the duration computed from the former day count.
  retention_.reset();
}

std::chrono::hours AssetsConfigNode::TemporaryResourcesRetentionTimeSpan() const {
  // The default of 7 days gives 168 hours.
  if (!retention_) retention_ = std::chrono::hours(24) * temporaryResourcesRetention;
  return *retention_;
}

AssetsResource& AssetsConfigNode::FindResource(std::string_view identifier) {
  // The first match wins. The reference points into resources and is valid until that list
  // changes.
  for (AssetsResource& resource : resources) {
    if (resource.identifier == identifier) return resource;
  }
  throw std::invalid_argument(Format("Could not find resource named \"{0}\" in Assets config.", identifier));
}

}  // namespace Velmora::Assets
