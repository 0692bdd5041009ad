/*
 * Loads the consent settings field by field, keeping a null view list apart from a list that is
 * missing or empty.
 */
#include "framework/privacy/consent_config_node.h"

#include "framework/core/config_store.h"

namespace Velmora::Privacy {
namespace {
const Config::ConfigNodeRegistration<ConsentConfigNode> kRegistration;
}

void ConsentTypeViewConfiguration::ReadFields(Config::FieldReader& reader) {
  reader.Read("consentType", consentType);
  reader.Read("consentViewTypeName", consentViewTypeName);
  reader.Read("askForConsentAutomatically", askForConsentAutomatically);
}

void ConsentConfigNode::ReadFields(Config::FieldReader& reader) {
  // Has is asked first, so that at() is not called for a key that is not there.
  if (reader.Has("consentTypeViewConfigurations") && reader.json().at("consentTypeViewConfigurations").is_null()) {
    consentTypeViewConfigurations.reset();
  } else {
    // Starts from the list held so far, so that whatever Read leaves alone is kept. Afterwards the
    // member holds a list, if only an empty one, even when it was none before.
    std::vector<ConsentTypeViewConfiguration> entries = consentTypeViewConfigurations.value_or(
        std::vector<ConsentTypeViewConfiguration>{});
    reader.Read("consentTypeViewConfigurations", entries);
    consentTypeViewConfigurations = std::move(entries);
  }
  reader.Read("consentManagementViewTypeName", consentManagementViewTypeName);
  reader.Read("consentStatusDataTypeName", consentStatusDataTypeName);
  reader.Read("maskAdvertisingIdentifierValueWhenNotRequired", maskAdvertisingIdentifierValueWhenNotRequired);
}

}  // namespace Velmora::Privacy
