#pragma once
// Reads the application identifier and the node "core_applicationMetadata" once, at
// Initialize, and picks the privacy policy and terms of service addresses by the device
// language (SystemLocaleProvider). Without the node (or before Initialize) the addresses
// are empty. Registered with Core under IApplicationMetadataService.
#include <memory>
#include <string>

#include "framework/core/i_service.h"
#include "framework/privacy/application_metadata_config_node.h"
#include "framework/privacy/i_application_metadata_service.h"

namespace Velmora::Metadata {

class ApplicationMetadataService final : public Initialization::IService, public IApplicationMetadataService {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize() override;
  void Deinitialize() override {}

  std::string StoreApplicationIdentifier() const override { return storeApplicationIdentifier_; }
  std::string GetPrivacyPolicyUrl() const override;
  std::string GetTermsOfServiceUrl() const override;

 private:
  // The first entry for the device language, or null.
  const LocalizedPrivacyPolicyUrls* LocalizedEntry() const;

  std::shared_ptr<ApplicationMetadataConfigNode> configNode;
  std::string storeApplicationIdentifier_;
  bool initialized_ = false;
};

}  // namespace Velmora::Metadata
