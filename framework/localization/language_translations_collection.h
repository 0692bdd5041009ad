#pragma once
// The translations as the editing tools hold them: per language, a list of key/value pairs.
// In the configuration they are written as one object per language (named by the language's
// name in lower case) of key -> text; the localisation service reads that form directly, so
// only the writing direction exists here.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Velmora::Localization {

struct TranslationKeyValue {
  std::string key{};
  std::string value{};
};

struct LanguageTranslations {
  std::string languageName{};
  std::vector<TranslationKeyValue> translationKeyValues{};
};

struct LanguageTranslationsCollection {
  std::vector<LanguageTranslations> languageTranslations{};

  // Languages without a name and keys that are empty are left out; a later duplicate of a
  // key or a language overwrites the earlier one.
  nlohmann::ordered_json ToJson() const;
};

// Older names, for configurations written with them.
using LocaleLanguageData = LanguageTranslations;
using LocaleRecord = TranslationKeyValue;

}  // namespace Velmora::Localization
