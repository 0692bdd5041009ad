#pragma once
// The advertising-identifier view: that consent follows the device's ad-tracking setting, so
// on this platform there is nothing to show and the states come back as they were given.
// Registered as "AdvertisingIdentifierConsentView".
#include "framework/privacy/i_consent_view.h"

namespace Velmora::Privacy {

class AdvertisingIdentifierConsentView final : public IConsentView {
 public:
  static constexpr const char* kTypeName = "AdvertisingIdentifierConsentView";

  ConsentType SupportedConsentTypes() const override { return ConsentType::AdvertisingIdentifier; }
  engine::Task<ConsentViewResult> Show(std::vector<ConsentState> states) override;
};

}  // namespace Velmora::Privacy
