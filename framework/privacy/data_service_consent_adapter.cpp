/*
 * Translates the consent store's integer reads, writes and saves into calls on a data service's
 * containers, and re-raises that service's container event through an event of its own.
 */
#include "framework/privacy/data_service_consent_adapter.h"

namespace Velmora::Privacy {

DataServiceConsentAdapter::DataServiceConsentAdapter(Data::IDataService& service) : service_(service) {
  // The handler holds the event weakly, so once the adapter is gone the lock fails and the handler
  // does nothing.
  std::weak_ptr<engine::Event<std::string>> forward = containerInitialized_;
  service_.ContainerInitialized().Add([forward](const std::string& key) {
    if (const auto event = forward.lock()) event->Invoke(key);
  });
}

std::string DataServiceConsentAdapter::DefaultLocalContainerKey() const { return service_.DefaultLocalContainerKey(); }

bool DataServiceConsentAdapter::IsContainerInitialized(const std::string& containerKey) const {
  return service_.IsContainerInitialized(containerKey);
}

std::optional<int> DataServiceConsentAdapter::GetInt(const std::string& containerKey,
                                                     const std::string& propertyName) {
  const std::shared_ptr<Data::DataContainer> container = service_.GetContainer(containerKey);
  // Testing for the property first keeps a missing value (none) apart from a stored 0, which is
  // Unknown.
  if (!container || !container->HasValue(propertyName)) return std::nullopt;
  return container->ReadInt(propertyName, 0);
}

void DataServiceConsentAdapter::SetInt(const std::string& containerKey, const std::string& propertyName, int value) {
  // Without a container the write is dropped silently.
  if (const std::shared_ptr<Data::DataContainer> container = service_.GetContainer(containerKey)) {
    container->WriteInt(propertyName, value);
  }
}

engine::Task<bool> DataServiceConsentAdapter::Save(const std::string& containerKey) {
  return service_.SaveContainer(containerKey);
}

}  // namespace Velmora::Privacy
