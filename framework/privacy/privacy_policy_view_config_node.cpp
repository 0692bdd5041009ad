/*
 * Registers the popup's settings as a configuration node and fills them field by field. Each key
 * is spelled like its member, but the string is what ties it to the configuration data: renaming a
 * member is harmless, while changing a key cuts off existing data.
 */
#include "framework/privacy/privacy_policy_view_config_node.h"

#include "framework/core/config_store.h"

namespace Velmora::Privacy {
namespace {
const Config::ConfigNodeRegistration<PrivacyPolicyViewConfigNode> kRegistration;
}

void PrivacyPolicyViewConfigNode::ReadFields(Config::FieldReader& reader) {
  reader.Read("termsOfServiceUrl", termsOfServiceUrl);
  reader.Read("privacyPolicyUrl", privacyPolicyUrl);
  reader.Read("localizedUrls", localizedUrls);
  reader.Read("companyIndex", companyIndex);
  reader.Read("pauseGameWhenDisplayingPopup", pauseGameWhenDisplayingPopup);
  reader.Read("popupTitle", popupTitle);
  reader.Read("popupContent", popupContent);
  reader.Read("privacyPolicyButtonLabel", privacyPolicyButtonLabel);
  reader.Read("termsOfServiceButtonLabel", termsOfServiceButtonLabel);
  reader.Read("acknowledgeButtonLabel", acknowledgeButtonLabel);
  reader.Read("cancelMessage", cancelMessage);
}

}  // namespace Velmora::Privacy
