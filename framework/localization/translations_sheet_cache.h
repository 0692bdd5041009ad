#pragma once
// Where the translation editing tools import sheets from. Kept in the "localization" node so
// that a configuration round-trips through the tools; nothing reads it at run time.
#include <string>
#include <vector>

#include "framework/core/config_field_reader.h"

namespace Velmora::Localization {

struct GoogleSheetsCache {
  std::string url{};
  std::vector<std::string> sheetsNames{};
  std::vector<std::string> sheetsGuids{};
  std::string preferredSheet{};

  // The guid at the position of the first sheet named `preferredSheet`; empty without one.
  std::string PreferredSheetGuid() const {
    for (std::size_t i = 0; i < sheetsNames.size(); ++i) {
      if (sheetsNames[i] == preferredSheet) return i < sheetsGuids.size() ? sheetsGuids[i] : std::string();
    }
    return {};
  }

  void ReadFields(Config::FieldReader& reader) {
    reader.Read("url", url);
    reader.Read("sheetsNames", sheetsNames);
    reader.Read("sheetsGuids", sheetsGuids);
    reader.Read("preferredSheet", preferredSheet);
  }
};

struct TranslationsGoogleSheetCache {
  std::string translationsSheetUrl{};
  std::string translationsSheetName{};
  std::vector<std::string> languages{};

  void ReadFields(Config::FieldReader& reader) {
    reader.Read("translationsSheetUrl", translationsSheetUrl);
    reader.Read("translationsSheetName", translationsSheetName);
    reader.Read("languages", languages);
  }
};

// Older name, for configurations written with it.
using LocaleDoc = TranslationsGoogleSheetCache;

}  // namespace Velmora::Localization
