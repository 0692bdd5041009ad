#pragma once
#include "framework/privacy/consent_status.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

// One single consent type with its status.
struct ConsentState {
  ConsentType consentType = ConsentType::None;
  ConsentStatus consentStatus = ConsentStatus::Unknown;

  friend bool operator==(const ConsentState&, const ConsentState&) = default;
};

}  // namespace Velmora::Privacy
