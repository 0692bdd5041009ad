/*
 * Converts the language enum to and from its name, and maps ISO codes onto it. Two constant tables
 * hold the data and are searched from the front, so there is no mutable state and no call order to
 * respect. The name functions rely on table position equalling the enum value, while the ISO
 * lookup pairs each code with its language explicitly.
 */
#include "engine/platform/system_language.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

// Indexed by the enum's numeric value, so the order must match the enum exactly: Korean is 23 and
// so is its name's index. The size follows from Unknown, 42 + 1 = 43. A forgotten name still
// compiles, but shifts later names and leaves an empty last entry, which ToString uses as its
// fallback.
constexpr std::array<std::string_view, static_cast<std::size_t>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans", "Arabic",  "Basque",     "Belarusian", "Bulgarian",  "Catalan",       "Chinese",
    "Czech",     "Danish",  "Dutch",      "English",    "Estonian",   "Faroese",       "Finnish",
    "French",    "German",  "Greek",      "Hebrew",     "Hungarian",  "Icelandic",     "Indonesian",
    "Italian",   "Japanese", "Korean",    "Latvian",    "Lithuanian", "Norwegian",     "Polish",
    "Portuguese", "Romanian", "Russian",  "SerboCroatian", "Slovak",  "Slovenian",     "Spanish",
    "Swedish",   "Thai",    "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown",
};

// Several codes may share one language, as "he" and "iw" do, so the table maps one way only.
struct IsoEntry {
  std::string_view code;
  SystemLanguage language;
};

// Chinese is handled separately because the country decides the script.
constexpr IsoEntry kIsoCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},     {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},     {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

// Independent of the C locale, unlike tolower; bytes outside A to Z pass unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Equal sizes also keep b[i] in range in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view ToString(SystemLanguage language) {
  // A negative value becomes a huge index here, so one upper bound check covers both ends.
  const auto index = static_cast<std::size_t>(language);
  return index < kNames.size() ? kNames[index] : kNames.back();
}

// The whole name must match, so "korean" gives Korean but "kor" gives nothing. "Unknown" is a name
// too: it yields the Unknown value, whereas an unrecognised name yields an empty optional.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (EqualsIgnoringCase(kNames[i], name)) return static_cast<SystemLanguage>(i);
  }
  return std::nullopt;
}

// Expects language and country already split: "en" is found, but "en_US" passed as the language
// gives Unknown, as does an empty code.
SystemLanguage SystemLanguageFromIsoCode(std::string_view language, std::string_view country) {
  if (EqualsIgnoringCase(language, "zh")) {
    for (std::string_view traditional : {"TW", "HK", "MO"}) {
      if (EqualsIgnoringCase(country, traditional)) return SystemLanguage::ChineseTraditional;
    }
    // Any other country, or an empty one, lands here: "zh" with "hk" is Traditional, "zh" alone is
    // Simplified.
    return SystemLanguage::ChineseSimplified;
  }
  for (const auto& entry : kIsoCodes) {
    if (EqualsIgnoringCase(entry.code, language)) return entry.language;
  }
  return SystemLanguage::Unknown;
}

}  // namespace engine
