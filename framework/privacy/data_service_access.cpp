#include "framework/privacy/data_service_access.h"

#include <memory>
#include <utility>

#include "framework/core/core.h"
#include "framework/data/i_data_service.h"
#include "framework/privacy/data_service_consent_adapter.h"

namespace Velmora::Privacy {
namespace {

DataServiceAccess::Finder& TheFinder() {
  static DataServiceAccess::Finder finder;
  return finder;
}

// The data service registered with Core, wrapped; a new wrapper whenever the registered
// service changes (tests and restarts register new ones).
IConsentDataService* RegisteredDataService() {
  static Data::IDataService* wrapped = nullptr;
  static std::unique_ptr<DataServiceConsentAdapter> adapter;
  Data::IDataService* service = Core::GetService<Data::IDataService>();
  if (service == nullptr) return nullptr;
  if (service != wrapped || !adapter) {
    adapter = std::make_unique<DataServiceConsentAdapter>(*service);
    wrapped = service;
  }
  return adapter.get();
}

}  // namespace

void DataServiceAccess::Connect(Finder finder) { TheFinder() = std::move(finder); }

IConsentDataService* DataServiceAccess::Find() {
  const Finder& finder = TheFinder();
  return finder ? finder() : RegisteredDataService();
}

}  // namespace Velmora::Privacy
