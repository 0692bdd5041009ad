#pragma once
// The advertising-identifier consent as the platform decides it (the device's ad-tracking
// setting); the app cannot set it. Platform implementations register by name in
// engine::TypeRegistry<IAdvertisingIdentifierStatusData>, and the first one known is used.
// Main thread only.
#include "engine/core/event.h"
#include "engine/core/task.h"
#include "framework/privacy/consent_status.h"

namespace Velmora::Privacy {

class IAdvertisingIdentifierStatusData {
 public:
  virtual ~IAdvertisingIdentifierStatusData() = default;

  virtual engine::Task<void> WaitForInitialization() = 0;
  virtual ConsentStatus GetConsentStatus() = 0;
  virtual void SetConsentStatus(ConsentStatus consentStatus) = 0;

  engine::Event<ConsentStatus> ConsentStatusChanged;
};

}  // namespace Velmora::Privacy
