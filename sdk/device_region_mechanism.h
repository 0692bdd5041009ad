#pragma once
// The device's country as ISO 3166-1 alpha-2 ("KR"), from the native utilities' alpha-3 code;
// empty when the device does not know it or the code is not a country.
#include <string>

#include "engine/core/mono_behaviour.h"

namespace Tarnwell::HyperCasual {

class DeviceRegionMechanism final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "DeviceRegionMechanism";

  static std::string GetDeviceLocalization();
  static std::string Alpha3ToAlpha2(const std::string& alpha3);
};

}  // namespace Tarnwell::HyperCasual
