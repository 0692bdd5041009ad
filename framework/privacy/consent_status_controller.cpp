/*
 * Routes each status read and write to one of two backends created by name from the type registry:
 * the advertising identifier goes to the platform's source, the rest to the store. The constructor
 * creates both and passes the source's changes on through the controller's own event. Waiting
 * covers the source first and then the store, while saving concerns the store alone.
 */
#include "framework/privacy/consent_status_controller.h"

#include <exception>
#include <vector>

#include "engine/core/type_registry.h"
#include "framework/core/log.h"

namespace Velmora::Privacy {

ConsentStatusController::ConsentStatusController(const std::string& consentStatusDataTypeName) {
  // A store that throws while being created is logged and leaves the pointer null, so construction
  // goes on and the advertising identifier still works.
  try {
    consentStatusData = engine::TypeRegistry<IConsentStatusData>::Global().Create(consentStatusDataTypeName);
  } catch (const std::exception& error) {
    // The store's own reason says which module is missing; the line after it what to change.
    VLOG_ERROR(error.what());
  }
  if (!consentStatusData) {
    VLOG_ERROR_FORMAT("{0} could not create instance of '{1}'. Consent statuses won't be saved. Check '{2}'",
                      "ConsentStatusController", consentStatusDataTypeName, "ConsentConfigNode");
  }

  // No name is configured for the source: the first registered one is taken and further ones are
  // ignored.
  const std::vector<std::string> sources = engine::TypeRegistry<IAdvertisingIdentifierStatusData>::Global().Names();
  if (!sources.empty()) {
    advertisingIdentifierStatusData =
        engine::TypeRegistry<IAdvertisingIdentifierStatusData>::Global().Create(sources.front());
  }
  if (!advertisingIdentifierStatusData) {
    VLOG_WARNING_FORMAT(
        "{0} could not find implementation of '{1}' for current platform. Status of AdvertisingIdentifier consent "
        "will stay Unknown.",
        "ConsentStatusController", "IAdvertisingIdentifierStatusData");
    // Leaving here keeps the subscription below from dereferencing a null source.
    return;
  }
  // The handler captures this, so the destructor has to remove it.
  sourceSubscription_ = advertisingIdentifierStatusData->ConsentStatusChanged.Add(
      [this](ConsentStatus status) { ConsentStatusChanged.Invoke(ConsentType::AdvertisingIdentifier, status); });
}

ConsentStatusController::~ConsentStatusController() {
  *alive_ = false;
  if (advertisingIdentifierStatusData) advertisingIdentifierStatusData->ConsentStatusChanged.Remove(sourceSubscription_);
}

engine::Task<void> ConsentStatusController::WaitForInitialization() {
  // The coroutine's frame holds its own copy, readable after the controller is destroyed, when
  // alive_ no longer is.
  const std::shared_ptr<bool> alive = alive_;
  if (advertisingIdentifierStatusData) co_await advertisingIdentifierStatusData->WaitForInitialization();
  // This check must stay ahead of the next line, which reads a member again.
  if (!*alive) co_return;
  if (consentStatusData) co_await consentStatusData->WaitForInitialization();
}

ConsentStatus ConsentStatusController::GetConsentStatus(ConsentType consentType) {
  if (consentType == ConsentType::AdvertisingIdentifier) {
    return advertisingIdentifierStatusData ? advertisingIdentifierStatusData->GetConsentStatus()
                                           : ConsentStatus::Unknown;
  }
  return consentStatusData ? consentStatusData->GetConsentStatus(consentType) : ConsentStatus::Unknown;
}

void ConsentStatusController::SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) {
  if (consentType == ConsentType::AdvertisingIdentifier) {
    if (advertisingIdentifierStatusData) advertisingIdentifierStatusData->SetConsentStatus(consentStatus);
    return;
  }
  if (consentStatusData) consentStatusData->SetConsentStatus(consentType, consentStatus);
}

engine::Task<bool> ConsentStatusController::SaveConsentStatuses() {
  if (!consentStatusData) return engine::Task<bool>::FromResult(false);
  return consentStatusData->SaveConsentStatuses();
}

}  // namespace Velmora::Privacy
