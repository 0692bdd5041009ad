/*
 * Feeds damaged or unusual translation data to the localization service and checks that it still
 * starts and answers. Each fault must stay local: a lookup falls back to the key or to replacement
 * characters, and the log says why. The data must be in place before Start(), whether as a JSON
 * node, as raw text or straight in the config store. The last two tests cover the form that tools
 * write and how a language picks its culture.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/config_store.h"
#include "framework/localization/language_translations_collection.h"
#include "framework/localization/localization_service.h"
#include "tests/framework/localization/localization_fixture.h"

namespace fwtest::localization {
namespace {

using engine::LogType;

class TranslationFaultsTest : public LocalizationFixture {};

TEST_F(TranslationFaultsTest, ATranslationThatIsNotATextCountsAsMissing) {
  WriteNode({{"languages", Languages({"English"})},
             {"languageTranslationsCollection", {{"english", {{"PLAY", 42}, {"QUIT", "Quit"}}}}}});
  auto& service = Start();

  // A missing translation gives back its key, so PLAY shows as "PLAY" while its neighbour QUIT is
  // unaffected.
  EXPECT_EQ(service.GetString("PLAY"), "PLAY");
  EXPECT_EQ(service.GetString("QUIT"), "Quit");
  // Two separate messages: an error about the value's type, and a warning because the lookup of
  // the key finds nothing.
  ASSERT_EQ(log().Messages(LogType::Error).size(), 1u);
  EXPECT_NE(log().Messages(LogType::Error).front().find("\"PLAY\" of \"english\" is a number"), std::string::npos);
  EXPECT_TRUE(log().Contains(LogType::Warning, "Key 'PLAY' not found in localization data for 'English'"));
}

TEST_F(TranslationFaultsTest, ALanguageWhoseTranslationsAreNotAnObjectHasNone) {
  // The whole language is a string where an object is expected, so it counts as having no
  // translations, with one error and not one per key.
  WriteNode({{"languages", Languages({"English"})}, {"languageTranslationsCollection", {{"english", "Play"}}}});
  auto& service = Start();

  EXPECT_EQ(service.GetString("PLAY"), "PLAY");
  EXPECT_EQ(log().Messages(LogType::Error).size(), 1u);
}

TEST_F(TranslationFaultsTest, MalformedUtf8InTheFileShowsAsReplacementCharacters) {
  // Written as raw text because the JSON library refuses to serialize invalid UTF-8. The literal
  // is split after \xFF, since a hex escape would otherwise take the following "a" as another
  // digit.
  WriteNodeText("{\"languages\": [{\"name\": \"English\"}], \"languageTranslationsCollection\": "
                "{\"english\": {\"PLAY\": \"Pl\xFF" "ay\", \"QUIT\": \"Quit\"}}}");
  auto& service = Start();

  // The one bad byte becomes one U+FFFD and the letters around it survive.
  EXPECT_EQ(service.GetString("PLAY"), "Pl\uFFFDay");
  EXPECT_EQ(service.GetString("QUIT"), "Quit");
  EXPECT_EQ(log().Messages(LogType::Warning).size(), 1u);
}

TEST_F(TranslationFaultsTest, MalformedUtf8PutInAtRunTimeIsReplacedToo) {
  nlohmann::json values = {{"languages", Languages({"English"})}};
  // \xC3 opens a two-byte sequence that never gets its second byte, so this covers a text that is
  // cut short at its end.
  values["languageTranslationsCollection"]["english"]["PLAY"] = std::string("Pl\xC3");
  Velmora::Config::ConfigStore::Replace("localization", values);

  auto& service = Start();

  EXPECT_EQ(service.GetString("PLAY"), "Pl\uFFFD");
  EXPECT_EQ(log().Messages(LogType::Warning).size(), 1u);
}

TEST_F(TranslationFaultsTest, TheToolsFormOfTheTranslationsIsWhatTheServiceReads) {
  Velmora::Localization::LanguageTranslationsCollection collection;
  collection.languageTranslations = {
      {"English", {{"PLAY", "Play"}, {"", "dropped"}}},
      {"", {{"LOST", "no language"}}},
      {"Korean", {{"PLAY", "시작"}}},
  };
  const nlohmann::ordered_json form = collection.ToJson();
  // Language names are written in lower case, and entries with an empty key or an empty language
  // name are left out. The ordered JSON type keeps insertion order, which makes comparing the
  // dumped text reliable.
  EXPECT_EQ(form.dump(), R"({"english":{"PLAY":"Play"},"korean":{"PLAY":"시작"}})");

  WriteNode({{"languages", Languages({"English", "Korean"})},
             {"languageTranslationsCollection", nlohmann::json::parse(form.dump())}});
  auto& service = Start();
  // Asks for Korean by name without making it the active language.
  EXPECT_EQ(service.GetString("PLAY", "Korean"), "시작");
}

TEST_F(TranslationFaultsTest, ALanguageTakesItsCultureFromItsFieldTheDeviceOrItsName) {
  using Velmora::Localization::Language;
  SetDevice("ko", "KR");
  // A filled culture field comes first, even though the device is Korean.
  EXPECT_EQ(Language("Turkish", "Türkçe", "tr-TR").CultureInfo().name(), "tr-TR");
  EXPECT_EQ(Language("Turkish", "Türkçe", "").CultureInfo().name(), "ko-KR");
  // A field that can't be read as a culture gives the invariant one; it does not fall through to
  // the device or to the name.
  EXPECT_TRUE(Language("Turkish", "Türkçe", "not a culture at all!").CultureInfo().IsInvariant());
  // The language's name is consulted only when the field is empty and the current culture is
  // invariant, so the device culture has to be cleared to reach that step.
  Velmora::Utility::Culture::SetCurrentCulture(Velmora::Utility::Culture::InvariantCulture());
  EXPECT_EQ(Language("Turkish", "Türkçe", "").CultureInfo().name(), "tr-TR");
  EXPECT_TRUE(Language("Klingon", "tlhIngan", "").CultureInfo().IsInvariant());
}

}  // namespace
}  // namespace fwtest::localization
