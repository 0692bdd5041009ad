#pragma once
// Consent statuses as int properties, named by the types' keys, in the data service's
// default local container. It cannot be made without the data service (the constructor
// throws std::runtime_error saying so); when the service disappears later, or has no default
// container, reads answer Unknown and writes do nothing, each time with an error logged.
// Registered as "DataServiceConsentStatusData".
#include <string>

#include "framework/privacy/data_service_access.h"
#include "framework/privacy/i_consent_status_data.h"

namespace Velmora::Privacy {

class DataServiceConsentStatusData final : public IConsentStatusData {
 public:
  static constexpr const char* kTypeName = "DataServiceConsentStatusData";

  DataServiceConsentStatusData();

  engine::Task<void> WaitForInitialization() override;
  ConsentStatus GetConsentStatus(ConsentType consentType) override;
  void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) override;
  engine::Task<bool> SaveConsentStatuses() override;

 private:
  // The data service with a default container, or null (after logging why not).
  IConsentDataService* Validated(std::string& containerKey) const;
};

}  // namespace Velmora::Privacy
