#pragma once
// The consent service's settings, the configuration node "consent": which view asks for
// which types (and whether at start), the management view and the status store, each named
// as registered in engine::TypeRegistry (IConsentView, IConsentStatusData).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/config_node.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

struct ConsentTypeViewConfiguration {
  ConsentType consentType = ConsentType::None;
  std::string consentViewTypeName;
  bool askForConsentAutomatically = false;

  void ReadFields(Config::FieldReader& reader);
};

class ConsentConfigNode final : public Config::ConfigNode {
 public:
  static constexpr std::string_view Key = "consent";
  static constexpr std::string_view DefaultAssetName = "Consent Config Node";

  // None (a null in the file) is not the same as an empty list: without a list every
  // unanswered type is asked for at start.
  std::optional<std::vector<ConsentTypeViewConfiguration>> consentTypeViewConfigurations =
      std::vector<ConsentTypeViewConfiguration>{};
  std::string consentManagementViewTypeName;
  std::string consentStatusDataTypeName;
  bool maskAdvertisingIdentifierValueWhenNotRequired = true;

  void ReadFields(Config::FieldReader& reader) override;
};

}  // namespace Velmora::Privacy
