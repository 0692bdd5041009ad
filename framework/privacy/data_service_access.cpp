#include "framework/privacy/data_service_access.h"

#include <utility>

namespace Velmora::Privacy {
namespace {

DataServiceAccess::Finder& TheFinder() {
  static DataServiceAccess::Finder finder;
  return finder;
}

}  // namespace

void DataServiceAccess::Connect(Finder finder) { TheFinder() = std::move(finder); }

IConsentDataService* DataServiceAccess::Find() {
  const Finder& finder = TheFinder();
  return finder ? finder() : nullptr;
}

}  // namespace Velmora::Privacy
