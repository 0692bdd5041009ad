/*
 * Checks the conversions between the SystemLanguage enum, its names and ISO codes. One table fixes
 * the number and spelling of each language and is compared in both directions. The other tests pin
 * how loosely names and codes are matched, and what an unknown input gives.
 */
#include "engine/platform/system_language.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace engine {
namespace {

// Saved settings store the numbers, so the order is part of the file format.
constexpr std::array<std::string_view, 43> kNamesInOrder = {
    "Afrikaans",  "Arabic",    "Basque",     "Belarusian", "Bulgarian",  "Catalan",  "Chinese",
    "Czech",      "Danish",    "Dutch",      "English",    "Estonian",   "Faroese",  "Finnish",
    "French",     "German",    "Greek",      "Hebrew",     "Hungarian",  "Icelandic", "Indonesian",
    "Italian",    "Japanese",  "Korean",     "Latvian",    "Lithuanian", "Norwegian", "Polish",
    "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak",  "Slovenian", "Spanish",
    "Swedish",    "Thai",      "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown",
};

// The position in the table is the expected enum value, so English must be 10 and Unknown 42.
// Inserting a language in the middle would shift the numbers after it and change the meaning of
// saved settings.
TEST(SystemLanguage, NamesAndNumbersFollowTheFixedOrder) {
  for (std::size_t i = 0; i < kNamesInOrder.size(); ++i) {
    const auto language = static_cast<SystemLanguage>(i);
    EXPECT_EQ(ToString(language), kNamesInOrder[i]) << "value " << i;
    EXPECT_EQ(SystemLanguageFromName(kNamesInOrder[i]), language) << kNamesInOrder[i];
  }
  EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
  // A number beyond the table, as a damaged settings file might hold, still gets a name.
  EXPECT_EQ(ToString(static_cast<SystemLanguage>(99)), "Unknown");
}

TEST(SystemLanguage, FromNameIgnoresCaseButNothingElse) {
  EXPECT_EQ(SystemLanguageFromName("korean"), SystemLanguage::Korean);
  EXPECT_EQ(SystemLanguageFromName("CHINESETRADITIONAL"), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(SystemLanguageFromName("serboCroatian"), SystemLanguage::SerboCroatian);
  // A prefix, a longer name, a trailing space and a hyphen all fail: the whole name has to match.
  // The answer is nullopt, which keeps a bad name apart from the valid name "Unknown".
  for (std::string_view bad : {"", "Korean ", "Kor", "ChineseSimplifiedX", "Serbo-Croatian"}) {
    EXPECT_EQ(SystemLanguageFromName(bad), std::nullopt) << bad;
  }
}

// Codes match in either letter case. The country matters for zh, where TW, HK and MO select the
// traditional script and the other cases the simplified one. The older codes iw and in are
// accepted beside he and id. An unknown code gives Unknown here, not nullopt, and a country alone
// decides nothing.
TEST(SystemLanguage, IsoCodesMapToLanguages) {
  struct Case {
    std::string_view language;
    std::string_view country;
    SystemLanguage expected;
  };
  const Case cases[] = {
      {"ko", "KR", SystemLanguage::Korean},
      {"KO", "", SystemLanguage::Korean},
      {"zh", "TW", SystemLanguage::ChineseTraditional},
      {"zh", "hk", SystemLanguage::ChineseTraditional},
      {"ZH", "MO", SystemLanguage::ChineseTraditional},
      {"zh", "CN", SystemLanguage::ChineseSimplified},
      {"zh", "SG", SystemLanguage::ChineseSimplified},
      {"zh", "", SystemLanguage::ChineseSimplified},
      {"nb", "NO", SystemLanguage::Norwegian},
      {"nn", "", SystemLanguage::Norwegian},
      {"no", "", SystemLanguage::Norwegian},
      {"he", "IL", SystemLanguage::Hebrew},
      {"iw", "", SystemLanguage::Hebrew},
      {"id", "ID", SystemLanguage::Indonesian},
      {"in", "", SystemLanguage::Indonesian},
      {"pt", "BR", SystemLanguage::Portuguese},
      {"en", "US", SystemLanguage::English},
      {"ja", "JP", SystemLanguage::Japanese},
      {"sr", "RS", SystemLanguage::SerboCroatian},
      {"eu", "ES", SystemLanguage::Basque},
      {"xx", "", SystemLanguage::Unknown},
      {"k", "", SystemLanguage::Unknown},
      {"", "KR", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemLanguageFromIsoCode(c.language, c.country), c.expected) << c.language << "_" << c.country;
  }
}

}  // namespace
}  // namespace engine
