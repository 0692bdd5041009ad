#pragma once
// The publisher's small native helpers the SDK asks about the device. The publisher never
// fixed this class's name, so the one below is ours; the desktop stand-in answers from the
// device settings (SystemServices).
#include <string>
#include <string_view>

namespace plugins {

class INativeUtilities {
 public:
  static constexpr std::string_view kClassName = "com.tarnwell.sdk.utils.NativeUtilities";

  virtual ~INativeUtilities() = default;

  virtual bool isGooglePlayServicesAvailable() = 0;
  // ISO 3166-1 alpha-3 ("KOR"), as Android's Locale reports it; empty when unknown.
  virtual std::string getDeviceIsoCountry() = 0;
  // Android system property by key; empty when unset.
  virtual std::string getSystemProperty(const std::string& key) = 0;
};

}  // namespace plugins
