/*
 * Registers the node's type through a static object and fills each field from the entry of the
 * same name, so changing one of these strings cuts the field off from existing data.
 */
#include "framework/privacy/application_metadata_config_node.h"

#include "framework/core/config_store.h"

namespace Velmora::Metadata {
namespace {
const Config::ConfigNodeRegistration<ApplicationMetadataConfigNode> kRegistration;
}

void ApplicationMetadataConfigNode::ReadFields(Config::FieldReader& reader) {
  reader.Read("companyIndex", companyIndex);
  reader.Read("termsOfServiceUrl", termsOfServiceUrl);
  reader.Read("privacyPolicyUrl", privacyPolicyUrl);
  reader.Read("localizedUrls", localizedUrls);
  reader.Read("advertisingAttributionReportEndpoint", advertisingAttributionReportEndpoint);
  reader.Read("appStoreId", appStoreId);
}

}  // namespace Velmora::Metadata
