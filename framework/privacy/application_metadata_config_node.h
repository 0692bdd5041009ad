#pragma once
// The application's store and legal metadata, the configuration node
// "core_applicationMetadata": the default privacy policy and terms of service addresses and
// per-language replacements for them.
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/config_node.h"
#include "framework/privacy/localized_privacy_policy_urls.h"

namespace Velmora::Metadata {

class ApplicationMetadataConfigNode final : public Config::ConfigNode {
 public:
  static constexpr std::string_view Key = "core_applicationMetadata";
  static constexpr std::string_view DefaultAssetName = "Application Metadata Config Node";

  int companyIndex = 0;
  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
  std::string advertisingAttributionReportEndpoint = "https://attribution.tarnwell.example/report";
  std::string appStoreId;

  void ReadFields(Config::FieldReader& reader) override;
};

}  // namespace Velmora::Metadata
