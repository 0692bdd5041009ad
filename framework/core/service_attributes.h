#pragma once

#include <concepts>
#include <type_traits>

namespace Velmora::Initialization {

// Marks the type by which a service is identified in the registry (usually the
// service's interface). A type opts in by specialising the trait:
//   template <> struct Velmora::Initialization::ServiceIdentifyingType<IMyService> : std::true_type {};
template <typename T>
struct ServiceIdentifyingType : std::false_type {};

template <typename T>
inline constexpr bool IsServiceIdentifyingType = ServiceIdentifyingType<T>::value;

struct ServiceInitializationConfiguration {
  // When true, a failure of this service fails the initialisation of the whole framework.
  bool FailCoreInitializationOnServiceInitializationFail = false;
};

template <typename T>
concept DeclaresInitializationConfiguration = requires {
  { T::InitializationConfiguration } -> std::convertible_to<ServiceInitializationConfiguration>;
};

// A service declares its configuration either with a member
//   static constexpr Velmora::Initialization::ServiceInitializationConfiguration
//       InitializationConfiguration{.FailCoreInitializationOnServiceInitializationFail = true};
// or by specialising this trait. A service that does neither gets the default (false).
template <typename T>
struct ServiceInitializationConfigurationOf {
  static constexpr ServiceInitializationConfiguration value{};
};

template <DeclaresInitializationConfiguration T>
struct ServiceInitializationConfigurationOf<T> {
  static constexpr ServiceInitializationConfiguration value{T::InitializationConfiguration};
};

template <typename T>
inline constexpr ServiceInitializationConfiguration ServiceInitializationConfigurationFor =
    ServiceInitializationConfigurationOf<T>::value;

}  // namespace Velmora::Initialization
