#pragma once
// The player's language as the game sees it. The numeric values are stored in saved settings
// and sent to the server, so the order is fixed: add new languages only before Unknown.
#include <optional>
#include <string_view>

namespace engine {

enum class SystemLanguage {
  Afrikaans = 0,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown,
};

// The enumerator's name ("Korean"); "Unknown" for values outside the enum.
std::string_view ToString(SystemLanguage language);

// Inverse of ToString, ignoring ASCII case.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

// Maps an ISO 639-1 language code (plus ISO 3166 country, which only matters for Chinese)
// to the enum, ignoring case. Old and alternative codes the C library still reports
// (iw, in, no, nb, nn, sh) are accepted. Chinese is never answered as plain Chinese: the
// country picks the script, Traditional for Taiwan, Hong Kong and Macau.
SystemLanguage SystemLanguageFromIsoCode(std::string_view language, std::string_view country);

}  // namespace engine
