/*
 * Reads and writes each status straight through engine::PlayerPrefs, leaving the key and the
 * conversion back to a status to ConsentStatusDataUtility. It keeps no state of its own, so all
 * instances see the same values.
 */
#include "framework/privacy/preferences_consent_status_data.h"

#include "engine/core/type_registry.h"
#include "engine/platform/player_prefs.h"
#include "framework/privacy/consent_status_data_utility.h"

namespace Velmora::Privacy {
namespace {
const engine::TypeRegistration<IConsentStatusData, PreferencesConsentStatusData> kRegistration(
    PreferencesConsentStatusData::kTypeName);
}

engine::Task<void> PreferencesConsentStatusData::WaitForInitialization() { return engine::CompletedTask(); }

ConsentStatus PreferencesConsentStatusData::GetConsentStatus(ConsentType consentType) {
  const std::string key = ConsentStatusDataUtility::GetConsentStatusPrefKey(consentType);
  // A type that was never stored is converted exactly as a stored 0 would be.
  return ConsentStatusDataUtility::StatusFromStored(engine::PlayerPrefs::GetInt(key, 0), kTypeName, key);
}

void PreferencesConsentStatusData::SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) {
  // The enum's numeric values are the stored format; renumbering them would change the meaning of
  // statuses already saved.
  engine::PlayerPrefs::SetInt(ConsentStatusDataUtility::GetConsentStatusPrefKey(consentType),
                              static_cast<int>(consentStatus));
}

engine::Task<bool> PreferencesConsentStatusData::SaveConsentStatuses() { return engine::Task<bool>::FromResult(true); }

}  // namespace Velmora::Privacy
