#pragma once
// Ordering declarations of a service type, as members of the type:
//   using InitializeAfterServices = Velmora::Initialization::ServiceList<IConsentService>;
//   using RequiredServices = Velmora::Initialization::ServiceList<IAssetsService>;
// Both name services by any type they are registered under (implementation or interface).
// A service starts after those of both lists; a required one must also be registered and
// initialised successfully, or this service is not started and counts as failed.
#include <typeindex>
#include <vector>

namespace Velmora::Initialization {

template <class... Services>
struct ServiceList {
  static std::vector<std::type_index> Types() { return {std::type_index(typeid(Services))...}; }
};

template <class T>
std::vector<std::type_index> InitializeAfterServicesOf() {
  if constexpr (requires { typename T::InitializeAfterServices; }) {
    return T::InitializeAfterServices::Types();
  } else {
    return {};
  }
}

template <class T>
std::vector<std::type_index> RequiredServicesOf() {
  if constexpr (requires { typename T::RequiredServices; }) {
    return T::RequiredServices::Types();
  } else {
    return {};
  }
}

}  // namespace Velmora::Initialization
