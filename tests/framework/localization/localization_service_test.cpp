/*
 * Checks the localisation service from the choice of its first language to the lookup of texts.
 * The first tests write a node, set the device and start the service to see which language wins
 * and what is stored under "localeLang". LoadedService then starts once per test with fixed
 * translations and a cleared log, and covers lookups, formatting, changes of language and the
 * messages for bad input. A last test turns on the debug texts. Node and device always come before
 * Start(), because the choice is made during the start.
 */
#include "framework/localization/localization_service.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/player_prefs.h"
#include "framework/core/composite_format.h"
#include "framework/core/core.h"
#include "tests/framework/localization/localization_fixture.h"

namespace fwtest::localization {
namespace {

using engine::LogType;
using Velmora::Localization::LanguagePtr;
using Velmora::Localization::LocalizationService;

nlohmann::json Node(const std::vector<std::string>& languages, const std::string& defaultLanguage = "English") {
  return {{"defaultLanguage", defaultLanguage}, {"languages", Languages(languages)}};
}

// One row of the table below. The rows are filled by position, so a new or moved field means
// changing each of them.
struct StartCase {
  std::string name;
  std::string deviceLanguage;  // ISO code
  std::vector<std::string> languages;
  std::string defaultLanguage;
  bool forceDefault = false;
  std::string expected;
};

// LocalizationFixture is already a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StartLanguageTest : public LocalizationFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartLanguageTest, TheFirstStartPicksTheDeviceLanguageOrTheFallbacksInOrder) {
  const StartCase& c = GetParam();
  nlohmann::json node = Node(c.languages, c.defaultLanguage);
  node["forceDefaultLanguage"] = c.forceDefault;
  WriteNode(node);
  SetDevice(c.deviceLanguage);

  LocalizationService& service = Start();

  ASSERT_NE(service.ActiveLanguage(), nullptr);
  EXPECT_EQ(service.ActiveLanguage()->Name(), c.expected);
  // The choice is stored by the start itself, without a call to SetActiveLanguage.
  EXPECT_EQ(engine::PlayerPrefs::GetString("localeLang"), c.expected);
  // The streamed part is evaluated only on failure, when the list has at least one entry, so
  // front() is valid there.
  EXPECT_TRUE(log().Messages(LogType::Error).empty()) << log().Messages(LogType::Error).front();
}

// The order of the fallbacks, traced: German is not listed, so the default is tried; French is not
// listed either, so a name containing "English" is looked for, and SimpleEnglish beats Korean
// although it comes later; with no such name the first entry, Japanese, is taken. The expected
// name has the spelling of the node, as KOREAN shows. The lambda turns the row's name into the
// test name, so it has to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartLanguageTest,
    ::testing::Values(
        StartCase{"KoreanDeviceGetsKorean", "ko", {"English", "Korean"}, "English", false, "Korean"},
        StartCase{"GermanDeviceGetsTheDefaultLanguage", "de", {"English", "Korean"}, "English", false, "English"},
        StartCase{"WithoutTheDefaultAnEnglishNamedLanguageWins", "de", {"Korean", "SimpleEnglish"}, "French", false,
                  "SimpleEnglish"},
        StartCase{"WithNoEnglishTheFirstLanguageWins", "de", {"Japanese", "Korean"}, "French", false, "Japanese"},
        StartCase{"ForcingTheDefaultIgnoresTheDevice", "ko", {"English", "Korean"}, "English", true, "English"},
        StartCase{"NamesMatchWithoutRegardToCase", "ko", {"english", "KOREAN"}, "English", false, "KOREAN"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(LocalizationFixture, StartLogsEachStepOfTheChoice) {
  WriteNode(Node({"English", "Korean"}));
  SetDevice("de", "DE");

  Start();

  // Nothing is stored yet, so the second step repeats the device's German; the fallback then
  // replaces it by English. The whole list is compared, so an additional message at this level
  // fails the test too.
  EXPECT_EQ(log().Messages(LogType::Log), (std::vector<std::string>{
                                              "Resolved initial language identifier: 'German'.",
                                              "Language identifier after save: 'German'.",
                                              "Language identifier after fallback: 'English'.",
                                              "Starting localization with language identifier 'English'.",
                                          }));
}

TEST_F(LocalizationFixture, TheStoredChoiceWinsOverTheDeviceOnTheNextRun) {
  WriteNode(Node({"English", "Korean", "Japanese"}));
  SetDevice("ko", "KR");
  Start().SetActiveLanguage("Japanese");

  // The device changes to English, which is also the default, so Japanese can only come from the
  // stored choice.
  SetDevice("en", "US");
  LocalizationService& second = Restart();

  EXPECT_EQ(second.ActiveLanguage()->Name(), "Japanese");
  EXPECT_EQ(second.dataContainerKey(), "local");
}

TEST_F(LocalizationFixture, WithoutTheDataServiceTheChoiceLastsOneRun) {
  WriteNode(Node({"English", "Korean", "Japanese"}));
  Start(false).SetActiveLanguage("Japanese");

  // Both runs leave the data service out. The device is English from SetUp, so the second run
  // starts over from there.
  LocalizationService& second = Restart(false);

  EXPECT_EQ(second.ActiveLanguage()->Name(), "English");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("localeLang"));
}

TEST_F(LocalizationFixture, AStoredLanguageThatIsNoLongerSupportedFallsBackAndIsReplaced) {
  // Written directly, as if an earlier run had stored it. The device asks for Korean too, so
  // neither source offers a usable language and the default has to step in.
  engine::PlayerPrefs::SetString("localeLang", "Korean");
  nlohmann::json node = Node({"English", "Korean"});
  // Entry 1 is Korean, following the order of the names given to Node.
  node["languages"][1]["isSupported"] = false;
  WriteNode(node);
  SetDevice("ko", "KR");

  LocalizationService& service = Start();

  EXPECT_EQ(service.ActiveLanguage()->Name(), "English");
  EXPECT_EQ(engine::PlayerPrefs::GetString("localeLang"), "English");
  EXPECT_TRUE(log().Contains(LogType::Log, "Language identifier after save: 'Korean'."));
  EXPECT_TRUE(log().Contains(LogType::Log, "Language identifier after fallback: 'English'."));
}

TEST_F(LocalizationFixture, WithNoLanguageConfiguredNothingIsActiveAndStartStillSucceeds) {
  WriteNode({{"languages", nlohmann::json::array()}});

  LocalizationService& service = Start();

  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(service.ActiveLanguage(), nullptr);
  // With no active language a lookup returns the key and logs a warning; it does not throw.
  EXPECT_EQ(service.GetString("PLAY"), "PLAY");
  EXPECT_TRUE(log().Contains(LogType::Warning, "Language passed to 'TryGetString' is null."));
}

TEST_F(LocalizationFixture, WhenEveryLanguageIsUnsupportedTheStartLogsThatNoneCanBeSet) {
  nlohmann::json node = Node({"English"});
  // The only entry drops out, so the fallbacks end with an empty identifier. That is the '' quoted
  // in the first error; the second reports that no language could be set.
  node["languages"][0]["isSupported"] = false;
  WriteNode(node);

  LocalizationService& service = Start();

  EXPECT_EQ(service.ActiveLanguage(), nullptr);
  EXPECT_EQ(log().Messages(LogType::Error),
            (std::vector<std::string>{"There's no language with identifier: '' in the Localization Config Node.",
                                      "Language to set is null, or the used language identifier is incorrect and the "
                                      "language is not defined in Config"}));
}

TEST_F(LocalizationFixture, AMissingNodeLeavesTheBuiltInEnglishAndSaysWhatToAdd) {
  // No node is written, so the configuration folder is empty when the service starts.
  LocalizationService& service = Start();

  ASSERT_NE(service.ActiveLanguage(), nullptr);
  EXPECT_EQ(service.ActiveLanguage()->Name(), "English");
  // Fatal, because front() on the next line needs an entry.
  ASSERT_EQ(log().Messages(LogType::Error).size(), 1u);
  EXPECT_NE(log().Messages(LogType::Error).front().find("config/localization.json"), std::string::npos);
}

// A service with English active, a sparser Korean and a Klingon that is configured but
// unsupported. SCORE is missing from Korean on purpose, for the lookups that fail.
class LoadedService : public LocalizationFixture {
 protected:
  void SetUp() override {
    LocalizationFixture::SetUp();
    nlohmann::json node = Node({"English", "Korean", "Klingon"});
    node["languages"][2]["isSupported"] = false;
    // The collection's keys are in lower case while the languages are capitalised; the two are
    // matched regardless of case.
    node["languageTranslationsCollection"] = {
        {"english", {{"PLAY", "Play"}, {"SCORE", "Score: {0}"}, {"BRACES", "{{0}}"}, {"PAIR", "{0} and {1}"}}},
        {"korean", {{"PLAY", "시작"}}},
    };
    WriteNode(node);
    service_ = &Start();
    log().Clear();
  }

  LocalizationService& service() { return *service_; }

 private:
  LocalizationService* service_ = nullptr;
};

TEST_F(LoadedService, TranslationsComeFromTheActiveOrTheNamedLanguage) {
  EXPECT_EQ(service().GetString("PLAY"), "Play");
  // A language can be named in any case here as well.
  EXPECT_EQ(service().GetString("PLAY", "korean"), "시작");
  std::string text;
  EXPECT_TRUE(service().TryGetString("PLAY", service().GetLanguage("Korean"), text));
  EXPECT_EQ(text, "시작");
  EXPECT_TRUE(log().entries().empty());
}

TEST_F(LoadedService, AMissingKeyYieldsTheKeyAndOneWarningPerLookup) {
  std::string text;
  // English has SCORE, but a lookup in Korean does not borrow it: the result is false and the text
  // is the key.
  EXPECT_FALSE(service().TryGetString("SCORE", service().GetLanguage("Korean"), text));
  EXPECT_EQ(text, "SCORE");
  EXPECT_EQ(service().GetString("NOPE"), "NOPE");
  // Asked twice on purpose: the warning is logged for each lookup and not held back after the
  // first.
  EXPECT_EQ(service().GetString("NOPE"), "NOPE");

  EXPECT_EQ(log().Messages(LogType::Warning),
            (std::vector<std::string>{"Key 'SCORE' not found in localization data for 'Korean'",
                                      "Key 'NOPE' not found in localization data for 'English'",
                                      "Key 'NOPE' not found in localization data for 'English'"}));
}

TEST_F(LoadedService, AnEmptyKeyYieldsAnEmptyTextWithoutAWord) {
  // The starting value shows that the output is overwritten even when the lookup fails.
  std::string text = "untouched";
  EXPECT_FALSE(service().TryGetString("", text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(log().entries().empty());
}

TEST_F(LoadedService, FormattingFillsTheHolesAndKeepsDoubledBraces) {
  EXPECT_EQ(service().GetStringFormat("SCORE", {"10"}), "Score: 10");
  // Doubled braces become single ones and are not read as a hole, so the argument goes unused,
  // which is no error.
  EXPECT_EQ(service().GetStringFormat("BRACES", {"10"}), "{0}");
  std::string text;
  EXPECT_TRUE(service().TryGetStringFormat("PAIR", text, {"salt", "pepper"}));
  EXPECT_EQ(text, "salt and pepper");
  // {1} has no argument here, and a hole that cannot be filled throws.
  EXPECT_THROW(service().GetStringFormat("PAIR", {"salt"}), Velmora::FormatError);
}

TEST_F(LoadedService, FormattingAMissingKeyYieldsTheKeyUnformatted) {
  std::string text;
  // The key itself contains a hole. Formatting it would give "NOPE x", so the unchanged text shows
  // that the step is skipped.
  EXPECT_FALSE(service().TryGetStringFormat("NOPE {0}", text, {"x"}));
  EXPECT_EQ(text, "NOPE {0}");
}

TEST_F(LoadedService, UnknownAndUnsupportedNamesAreLoggedAndLookUpAsNone) {
  // Both lookups return null, but an unknown name is logged as an error and an unsupported one as
  // a warning. The warning quotes the name as it was passed, in lower case.
  EXPECT_EQ(service().GetLanguage("Elvish"), nullptr);
  EXPECT_EQ(service().GetLanguage("klingon"), nullptr);

  EXPECT_EQ(log().Messages(LogType::Error),
            (std::vector<std::string>{"There's no language with identifier: 'Elvish' in the Localization Config Node."}));
  EXPECT_EQ(log().Messages(LogType::Warning),
            (std::vector<std::string>{"Language `klingon` is in config, but is unsupported."}));
}

TEST_F(LoadedService, SettingAnUnknownLanguageRaisesAndKeepsTheActiveOne) {
  try {
    service().SetActiveLanguage("Elvish");
    // FAIL() leaves the test at once, so a call that does not throw cannot pass unnoticed.
    FAIL() << "no exception";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(),
                 "Language to set is null, or the used language identifier is incorrect and the language is not "
                 "defined in Config (Parameter 'language')");
  }
  EXPECT_EQ(service().ActiveLanguage()->Name(), "English");
}

TEST_F(LoadedService, ALanguageObjectFromElsewhereIsRefused) {
  // The name matches a configured language, so the name alone is not enough to be accepted. Unlike
  // an unknown name, such an object is refused with a logged error and no exception.
  const auto stranger = std::make_shared<Velmora::Localization::Language>("Korean", "한국어", "ko-KR");

  service().SetActiveLanguage(stranger);

  EXPECT_EQ(service().ActiveLanguage()->Name(), "English");
  EXPECT_EQ(log().Messages(LogType::Error),
            (std::vector<std::string>{"Attempting to set language 'Korean' but it is not defined in Config"}));
}

TEST_F(LoadedService, SettingBySystemLanguageUsesItsName) {
  service().SetActiveLanguage(engine::SystemLanguage::Korean);

  EXPECT_EQ(service().ActiveLanguage()->Name(), "Korean");
  EXPECT_EQ(engine::PlayerPrefs::GetString("localeLang"), "Korean");
}

TEST_F(LoadedService, ListsTheSupportedLanguagesAndTheTextsOfOne) {
  // Klingon is left out because it is unsupported. Without an argument GetAllStrings reads the
  // active language, whose four texts are the English ones; a null language gives an empty list.
  EXPECT_EQ(service().GetAllLanguageNames(), (std::vector<std::string>{"English", "Korean"}));
  EXPECT_EQ(service().GetAllLocales("Korean"), (std::vector<std::string>{"시작"}));
  EXPECT_EQ(service().GetAllStrings().size(), 4u);
  EXPECT_TRUE(service().GetAllStrings(nullptr).empty());
}

class DebugTextTest : public LocalizationFixture {};

TEST_F(DebugTextTest, DebugModeReplacesMissingTextsByDiagnostics) {
  nlohmann::json node = Node({"English"});
  // Changes only what a failed lookup puts into the output: the reason and, unless it is empty,
  // the key. A text that is found comes back as usual, as the last check shows.
  node["returnDebugInfoInLocalizedStrings"] = true;
  node["languageTranslationsCollection"] = {{"english", {{"PLAY", "Play"}}}};
  WriteNode(node);
  LocalizationService& service = Start();

  std::string text;
  service.TryGetString("", text);
  EXPECT_EQ(text, "key is empty");
  service.TryGetString("NOPE", text);
  EXPECT_EQ(text, "key not found in lang English / NOPE");
  // The typed null picks the overload that takes a language, so this is the null language case
  // although PLAY exists in English.
  service.TryGetString("PLAY", LanguagePtr{}, text);
  EXPECT_EQ(text, "language is null / PLAY");
  EXPECT_EQ(service.GetString("PLAY"), "Play");
}

}  // namespace
}  // namespace fwtest::localization
