/*
 * Keeps consent statuses as integer properties in the data service's default local container.
 * Every operation first goes through Validated, which looks up the service and the container key
 * afresh, so no service pointer is held between calls. When either is missing, reads give Unknown,
 * writes do nothing and a save reports false.
 */
#include "framework/privacy/data_service_consent_status_data.h"

#include <memory>
#include <stdexcept>

#include "engine/core/type_registry.h"
#include "framework/core/log.h"
#include "framework/privacy/consent_status_data_utility.h"

namespace Velmora::Privacy {
namespace {
// Registering during static initialization lets the controller create this store from its
// configured name alone.
const engine::TypeRegistration<IConsentStatusData, DataServiceConsentStatusData> kRegistration(
    DataServiceConsentStatusData::kTypeName);
}

DataServiceConsentStatusData::DataServiceConsentStatusData() {
  // The throw reaches the controller's constructor, which logs the text and carries on without a
  // store.
  if (DataServiceAccess::Find() == nullptr) {
    throw std::runtime_error(
        "DataServiceConsentStatusData requires Data module that is not installed. Either install Data module or "
        "change '$consentStatusDataTypeName' in '$ConsentConfigNode'.");
  }
}

// Fills containerKey as a second result; it is usable only when the returned pointer is not null.
IConsentDataService* DataServiceConsentStatusData::Validated(std::string& containerKey) const {
  IConsentDataService* service = DataServiceAccess::Find();
  if (service == nullptr) {
    VLOG_ERROR_FORMAT("{0} not found. Make sure Data module is installed when using '{1}'.", "IDataService",
                      kTypeName);
    return nullptr;
  }
  containerKey = service->DefaultLocalContainerKey();
  if (containerKey.empty()) {
    VLOG_ERROR_FORMAT("{0} requires '{1}' to be set. Setting/Getting status of consents will not work.", kTypeName,
                      "DefaultLocalContainerKey");
    return nullptr;
  }
  return service;
}

engine::Task<void> DataServiceConsentStatusData::WaitForInitialization() {
  // Without a usable service nothing will ever report the container: waiting would hold the
  // consent service's questions forever, so the wait ends at once (reads then say Unknown).
  std::string containerKey;
  IConsentDataService* service = Validated(containerKey);
  // The event is raised when a container has been loaded, so one that is loaded already must be
  // noticed here.
  if (service == nullptr || service->IsContainerInitialized(containerKey)) return engine::CompletedTask();

  engine::TaskCompletionSource<void> initialized;
  engine::Event<std::string>& event = service->ContainerInitialized();
  // The handler needs its own subscription to remove itself, but Add returns that only after the
  // handler is built; the shared token is filled in afterwards.
  auto token = std::make_shared<engine::Subscription>();
  *token = event.Add([&event, token, containerKey, initialized](const std::string& key) mutable {
    // The event reports other containers too, and those must not end the wait.
    if (key != containerKey) return;
    event.Remove(*token);
    initialized.TrySetResult();
  });
  return initialized.task();
}

ConsentStatus DataServiceConsentStatusData::GetConsentStatus(ConsentType consentType) {
  std::string containerKey;
  IConsentDataService* service = Validated(containerKey);
  if (service == nullptr) return ConsentStatus::Unknown;
  const std::string property = ConsentStatusDataUtility::GetConsentStatusPrefKey(consentType);
  const std::optional<int> stored = service->GetInt(containerKey, property);
  // A property never written is the normal unanswered case, so it reads as Unknown without the
  // warning a bad number gets.
  if (!stored) return ConsentStatus::Unknown;
  return ConsentStatusDataUtility::StatusFromStored(*stored, kTypeName, property);
}

void DataServiceConsentStatusData::SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) {
  std::string containerKey;
  IConsentDataService* service = Validated(containerKey);
  if (service == nullptr) return;
  // Denying Analytics writes 2 under "consent_status_Analytics"; saving the container is a
  // separate call.
  service->SetInt(containerKey, ConsentStatusDataUtility::GetConsentStatusPrefKey(consentType),
                  static_cast<int>(consentStatus));
}

engine::Task<bool> DataServiceConsentStatusData::SaveConsentStatuses() {
  std::string containerKey;
  IConsentDataService* service = Validated(containerKey);
  if (service == nullptr) return engine::Task<bool>::FromResult(false);
  return service->Save(containerKey);
}

}  // namespace Velmora::Privacy
