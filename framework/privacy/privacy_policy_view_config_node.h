#pragma once
// The privacy popup's settings, the configuration node "core.default_pp_screen": whether the
// game pauses while it is shown and its six texts (each also the key of its translation).
// The addresses and the company index are kept for the data's sake; the view takes the
// addresses from the application metadata service.
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/config_node.h"
#include "framework/privacy/localized_privacy_policy_urls.h"

namespace Velmora::Privacy {

class PrivacyPolicyViewConfigNode final : public Config::ConfigNode {
 public:
  static constexpr std::string_view Key = "core.default_pp_screen";
  static constexpr std::string_view DefaultAssetName = "Privacy Policy View Config Node";

  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  std::vector<Metadata::LocalizedPrivacyPolicyUrls> localizedUrls;
  int companyIndex = 0;
  bool pauseGameWhenDisplayingPopup = true;
  std::string popupTitle = "Important Notice";
  std::string popupContent = "I confirm I have read and accept the Privacy Policy and Terms of Service.";
  std::string privacyPolicyButtonLabel = "Privacy Policy";
  std::string termsOfServiceButtonLabel = "Terms of Service";
  std::string acknowledgeButtonLabel = "Accept & Continue";
  std::string cancelMessage = "You need to accept the privacy policy first.";

  void ReadFields(Config::FieldReader& reader) override;
};

}  // namespace Velmora::Privacy
