/*
 * Reads the fields of the "localization" node and looks up font settings in them; the translations
 * stay a raw JSON tree here, whose shape LocalizationConfigNodeController checks when it loads the
 * node.
 */
#include "framework/localization/localization_config_node.h"

#include "framework/core/config_store.h"

namespace Velmora::Localization {
namespace {

const Config::ConfigNodeRegistration<LocalizationConfigNode> kRegistration;

}  // namespace

void LocalizationConfigNode::ReadFields(Config::FieldReader& reader) {
  reader.Read("useSystemLanguageDetectionInEditor", useSystemLanguageDetectionInEditor);
  reader.Read("languagesSheetUrl", languagesSheetUrl);
  reader.Read("languagesDocSheetName", languagesDocSheetName);
  reader.Read("translationsGoogleSheetCache", translationsGoogleSheetCache);
  reader.Read("forceEditorLanguage", forceEditorLanguage);
  reader.Read("activeEditorLanguage", activeEditorLanguage);
  reader.Read("forceDefaultLanguage", forceDefaultLanguage);
  reader.Read("defaultLanguage", defaultLanguage);
  reader.Read("returnDebugInfoInLocalizedStrings", returnDebugInfoInLocalizedStrings);
  reader.Read("languages", languages);
  reader.Read("languageTranslationsCollection", languageTranslationsCollection);
  reader.Read("fontsConfiguration", fontsConfiguration);
}

// Names are compared exactly, letter case included, and the first match wins. The pointer leads
// into fontsConfiguration, so it is valid only as long as the node lives and that vector is
// unchanged.
const FontConfiguration* LocalizationConfigNode::FindFontConfiguration(std::string_view fontName) const {
  for (const FontConfiguration& font : fontsConfiguration) {
    if (font.fontName == fontName) return &font;
  }
  return nullptr;
}

}  // namespace Velmora::Localization
