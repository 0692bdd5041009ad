/*
 * Gives the stores a shared property key for each consent type and a shared, tolerant way to read
 * back the integer kept under it.
 */
#include "framework/privacy/consent_status_data_utility.h"

#include "framework/core/log.h"

namespace Velmora::Privacy {

std::string ConsentStatusDataUtility::GetConsentStatusPrefKey(ConsentType consentType) {
  return "consent_status_" + ToString(consentType);
}

ConsentStatus ConsentStatusDataUtility::StatusFromStored(int value, std::string_view storeName,
                                                         const std::string& key) {
  // A stored 2 returns Denied here; a stored 7 gives none and falls through to the warning.
  if (const std::optional<ConsentStatus> status = ConsentStatusFromInt(value)) return *status;
  VLOG_WARNING_FORMAT(
      "{0}: '{1}' holds {2}, which is no consent status (0 Unknown, 1 Granted, 2 Denied); reading it as Unknown, "
      "so the player is asked again",
      storeName, key, value);
  return ConsentStatus::Unknown;
}

}  // namespace Velmora::Privacy
