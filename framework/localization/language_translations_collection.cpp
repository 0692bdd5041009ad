/*
 * Writes the per-language lists of keys and texts as one JSON object, keyed by lower-case language
 * name.
 */
#include "framework/localization/language_translations_collection.h"

#include "framework/localization/language_name.h"

namespace Velmora::Localization {

nlohmann::ordered_json LanguageTranslationsCollection::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const LanguageTranslations& language : languageTranslations) {
    if (language.languageName.empty()) continue;
    nlohmann::ordered_json& texts = json[LowerCaseLanguageName(language.languageName)];
    // A name met for the first time yields null here. "English" and "ENGLISH" share one object, so
    // the second adds to it rather than replacing it.
    if (!texts.is_object()) texts = nlohmann::ordered_json::object();
    for (const TranslationKeyValue& pair : language.translationKeyValues) {
      if (!pair.key.empty()) texts[pair.key] = pair.value;
    }
  }
  return json;
}

}  // namespace Velmora::Localization
