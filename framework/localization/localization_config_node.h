#pragma once
// The "localization" configuration node: the languages, the fonts and (as the parsed JSON
// tree, read as it stands) the translations. Editor-only and editing-tool fields are kept so
// the node reads every field a configuration may carry.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/config_node.h"
#include "framework/localization/font_configuration.h"
#include "framework/localization/language.h"
#include "framework/localization/translations_sheet_cache.h"

namespace Velmora::Localization {

class LocalizationConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view Key = "localization";
  static constexpr std::string_view DefaultAssetName = "Localization Config Node";

  bool useSystemLanguageDetectionInEditor = false;
  std::string languagesSheetUrl{};
  std::string languagesDocSheetName = "languages";
  std::vector<TranslationsGoogleSheetCache> translationsGoogleSheetCache{};
  bool forceEditorLanguage = false;
  std::string activeEditorLanguage = "English";
  bool forceDefaultLanguage = false;
  std::string defaultLanguage = "English";
  bool returnDebugInfoInLocalizedStrings = false;
  std::vector<Language> languages{Language("English", "English", "en-US")};
  // language name in lower case -> { key -> text }; null when the node has none.
  nlohmann::json languageTranslationsCollection{};
  std::vector<FontConfiguration> fontsConfiguration{FontConfiguration{"Arial", 0.94873f, {}}};

  void ReadFields(Config::FieldReader& reader) override;

  // The settings of the font with this name, or null.
  const FontConfiguration* FindFontConfiguration(std::string_view fontName) const;
};

// Older name, for configurations written with it.
class LocaleConfigNode : public LocalizationConfigNode {};

}  // namespace Velmora::Localization
