#pragma once
// Consent statuses in the engine's preference store, one int per type under its key. The
// store writes through at once, so there is nothing to wait for and nothing to save.
// Registered as "PreferencesConsentStatusData".
#include "framework/privacy/i_consent_status_data.h"

namespace Velmora::Privacy {

class PreferencesConsentStatusData final : public IConsentStatusData {
 public:
  static constexpr const char* kTypeName = "PreferencesConsentStatusData";

  engine::Task<void> WaitForInitialization() override;
  ConsentStatus GetConsentStatus(ConsentType consentType) override;
  void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) override;
  engine::Task<bool> SaveConsentStatuses() override;
};

}  // namespace Velmora::Privacy
