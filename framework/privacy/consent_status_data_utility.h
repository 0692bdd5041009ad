#pragma once
// Where consent statuses are kept: one integer (a ConsentStatus) per single type.
#include <string>
#include <string_view>

#include "framework/privacy/consent_status.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

class ConsentStatusDataUtility {
 public:
  // "consent_status_" and the type's name ("consent_status_Analytics").
  static std::string GetConsentStatusPrefKey(ConsentType consentType);

  // A stored integer as a status. Anything but 0, 1 or 2 (a damaged or hand-edited store)
  // reads as Unknown, so the player is asked again instead of counting as having answered;
  // that is logged as a warning naming the store and the key.
  static ConsentStatus StatusFromStored(int value, std::string_view storeName, const std::string& key);
};

}  // namespace Velmora::Privacy
