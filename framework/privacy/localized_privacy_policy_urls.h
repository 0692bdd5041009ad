#pragma once
#include <string>

#include "framework/core/config_field_reader.h"

namespace Velmora::Metadata {

// The privacy policy and terms of service addresses for one device language.
struct LocalizedPrivacyPolicyUrls {
  std::string isoLanguageCode;  // two letters, any case ("de")
  std::string privacyPolicyUrl;
  std::string termsOfServiceUrl;

  void ReadFields(Config::FieldReader& reader) {
    reader.Read("isoLanguageCode", isoLanguageCode);
    reader.Read("privacyPolicyUrl", privacyPolicyUrl);
    reader.Read("termsOfServiceUrl", termsOfServiceUrl);
  }
};

}  // namespace Velmora::Metadata
