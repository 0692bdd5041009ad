#pragma once
// The consent service's one front to its statuses: the configured store for every type but
// the advertising identifier, the platform's source for that one. Either may be missing (an
// unknown store name, a platform without a source); their types then read Unknown and writes
// to them do nothing. Main thread only; lives as long as the consent service's start.
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "framework/privacy/i_advertising_identifier_status_data.h"
#include "framework/privacy/i_consent_status_data.h"

namespace Velmora::Privacy {

class ConsentStatusController {
 public:
  explicit ConsentStatusController(const std::string& consentStatusDataTypeName);
  ~ConsentStatusController();
  ConsentStatusController(const ConsentStatusController&) = delete;
  ConsentStatusController& operator=(const ConsentStatusController&) = delete;

  engine::Task<void> WaitForInitialization();
  ConsentStatus GetConsentStatus(ConsentType consentType);
  void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus);
  // False without a store.
  engine::Task<bool> SaveConsentStatuses();

  bool HasStore() const { return consentStatusData != nullptr; }
  bool HasAdvertisingIdentifierSource() const { return advertisingIdentifierStatusData != nullptr; }

  // The source's changes arrive here as AdvertisingIdentifier changes.
  engine::Event<ConsentType, ConsentStatus> ConsentStatusChanged;

 private:
  std::unique_ptr<IConsentStatusData> consentStatusData;
  std::unique_ptr<IAdvertisingIdentifierStatusData> advertisingIdentifierStatusData;
  engine::Subscription sourceSubscription_;
  // Cleared by the destructor; a wait that resumes later finds it false and stops.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmora::Privacy
