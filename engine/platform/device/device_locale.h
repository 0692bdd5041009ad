#pragma once
// The device's default locale as Android's java.util.Locale reports it.
#include <string>

namespace engine {

struct DeviceLocale {
  std::string language;  // lower-case ISO 639 ("pt")
  std::string country;   // upper-case ISO 3166-1 alpha-2 ("BR"); may be empty
  friend bool operator==(const DeviceLocale&, const DeviceLocale&) = default;
};

}  // namespace engine
