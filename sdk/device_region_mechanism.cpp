/*
 * Turns the three-letter country code from the native utilities into the two-letter one by
 * searching ICU's country list.
 */
#include "sdk/device_region_mechanism.h"

#include <unicode/uloc.h>

#include <cctype>
#include <cstring>

#include "engine/platform/native/native_plugins.h"
#include "plugins/api/native_utilities.h"

namespace Tarnwell::HyperCasual {

std::string DeviceRegionMechanism::GetDeviceLocalization() {
  const std::string alpha3 = engine::NativePlugins::Call<plugins::INativeUtilities>(
      "getDeviceIsoCountry", [](plugins::INativeUtilities& utilities) { return utilities.getDeviceIsoCountry(); });
  return Alpha3ToAlpha2(alpha3);
}

std::string DeviceRegionMechanism::Alpha3ToAlpha2(const std::string& alpha3) {
  if (alpha3.size() != 3) return {};
  std::string upper = alpha3;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // ICU ends the list with a null pointer and accepts a locale without a language, such as "_KR",
  // whose three-letter country is "KOR". So "kor" becomes "KOR", matches there and returns "KR".
  for (const char* const* country = uloc_getISOCountries(); *country != nullptr; ++country) {
    const std::string locale = std::string("_") + *country;
    if (upper == uloc_getISO3Country(locale.c_str())) return *country;
  }
  return {};
}

}  // namespace Tarnwell::HyperCasual
