#pragma once
// The consent service as other modules reach it: Core::GetService<IConsentService>().
// Main thread only; the tasks complete on the main thread.
#include "engine/core/event.h"
#include "engine/core/task.h"
#include "framework/privacy/consent_status.h"
#include "framework/privacy/consent_type.h"
#include "framework/privacy/consent_view_result.h"

namespace Velmora::Privacy {

class IConsentService {
 public:
  virtual ~IConsentService() = default;

  // Raised with a single type and its new status, after the store has been updated.
  virtual engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() = 0;

  // For a single type its stored status; a mask (None and All included) is not a type and
  // answers Unknown with a warning.
  virtual ConsentStatus GetConsentStatus(ConsentType consentType) = 0;
  // Writes the status of every single type in the mask; raises nothing and saves nothing.
  virtual void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) = 0;

  // Shows the configured views for the types in the mask, in priority order, and applies
  // the answers.
  virtual engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentType) = 0;
  // Shows the configured management view with every single type.
  virtual engine::Task<ConsentViewResult> OpenConsentManagementAsync() = 0;
};

}  // namespace Velmora::Privacy
