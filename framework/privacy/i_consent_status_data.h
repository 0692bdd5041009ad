#pragma once
// A consent status store for every type but the advertising identifier. Implementations
// register by name in engine::TypeRegistry<IConsentStatusData>; the consent configuration's
// consentStatusDataTypeName picks one. Main thread only.
#include "engine/core/task.h"
#include "framework/privacy/consent_status.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

class IConsentStatusData {
 public:
  virtual ~IConsentStatusData() = default;

  virtual engine::Task<void> WaitForInitialization() = 0;
  virtual ConsentStatus GetConsentStatus(ConsentType consentType) = 0;
  virtual void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) = 0;
  // True when the statuses are durable.
  virtual engine::Task<bool> SaveConsentStatuses() = 0;
};

}  // namespace Velmora::Privacy
