/*
 * Checks how the service decides whether a font can draw the texts of a language, and what it logs
 * on the way. A Latin-only font is tried against English, Korean and Japanese texts chosen to
 * pass, fail or be refused by configuration. SetUp clears the log after the start, so the expected
 * messages come from the validation alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/core/font_utility.h"
#include "framework/localization/localization_service.h"
#include "tests/framework/localization/localization_fixture.h"

namespace fwtest::localization {
namespace {

using engine::LogType;
using Velmora::Localization::LanguagePtr;
using Velmora::Localization::LocalizationService;
using Velmora::Utility::FontUtility;

class FontSupportTest : public LocalizationFixture {
 protected:
  void SetUp() override {
    LocalizationFixture::SetUp();
    latin_ = LatinOnlyFont("Latin Only");
    // A fatal failure in SetUp keeps gtest from running the test body, so service() is not called
    // while the pointer is still null.
    ASSERT_NE(latin_, nullptr) << "the packaged fonts are missing; build the packaged_files target";
    // SCORE has a hole and doubled braces, which are both accepted; ODD has a lone closing brace.
    // The Korean hole contains a Hangul letter of its own, to show that holes are not scanned.
    WriteNode({{"languages", Languages({"English", "Korean", "Japanese"})},
               {"fontsConfiguration", {{{"fontName", "Latin Only"}, {"unsupportedLanguages", {"Japanese"}}}}},
               {"languageTranslationsCollection",
                {{"english", {{"SCORE", "{0} points {{not a hole}}"}, {"ODD", "a } b"}}},
                 {"korean", {{"PLAY", "시작 {0:한}"}, {"QUIT", "끝"}}},
                 {"japanese", {{"PLAY", "Play"}}}}}});
    service_ = &Start();
    log().Clear();
  }
  LocalizationService& service() { return *service_; }
  std::shared_ptr<engine::Font> latin_;

 private:
  // A pointer, because a reference would have to be bound in the constructor, before Start() has
  // run.
  LocalizationService* service_ = nullptr;
};

TEST_F(FontSupportTest, AFontThatDrawsEveryTextSupportsTheLanguageAndBadBracesAreReported) {
  // Bad braces lead to a warning but do not make the font unsuitable.
  EXPECT_TRUE(service().ValidateFont(latin_, "English"));
  EXPECT_EQ(log().Messages(LogType::Warning),
            (std::vector<std::string>{"Incorrect curly brackets sequence in phrase 'a } b'"}));
}

TEST_F(FontSupportTest, TheFirstMissingCharacterIsReportedOnceAndTheAnswerIsRemembered) {
  EXPECT_FALSE(service().ValidateFont(latin_, "Korean"));
  // The repeated call gives the same answer without a second warning. The number in the message is
  // the code point in decimal: U+C2DC is 49884.
  EXPECT_FALSE(service().ValidateFont(latin_, "Korean"));

  // The placeholder's "한" is skipped; the first text's first Hangul syllable is the one reported.
  EXPECT_EQ(log().Messages(LogType::Warning),
            (std::vector<std::string>{"Unsupported character '시' (49884) in text \"시작 {0:한}\""}));
}

TEST_F(FontSupportTest, ALanguageListedAsUnsupportedForTheFontIsRefusedWithoutScanning) {
  // The only Japanese text is the Latin word "Play", which this font can draw, so the refusal can
  // only come from the configured list.
  EXPECT_FALSE(service().ValidateFont(latin_, "Japanese"));
  EXPECT_TRUE(log().entries().empty());
}

TEST_F(FontSupportTest, TheDefaultFontWithItsFallbacksDrawsKorean) {
  EXPECT_TRUE(service().ValidateFont(FontUtility::DefaultFont(), "Korean"));
}

TEST_F(FontSupportTest, ForTheActiveLanguageAFontThatCannotDrawItGivesWayToTheDefaultFont) {
  // The fixture's device is set to English, so English is active at first and the font comes back
  // unchanged.
  EXPECT_EQ(service().ValidateFontForCurrentLanguage(latin_), latin_);
  service().SetActiveLanguage("Korean");
  EXPECT_EQ(service().ValidateFontForCurrentLanguage(latin_), FontUtility::DefaultFont());
}

TEST_F(FontSupportTest, NullArgumentsAreRaised) {
  EXPECT_THROW(service().FontSupportsLanguage(latin_, LanguagePtr{}), std::invalid_argument);
  EXPECT_THROW(service().FontSupportsLanguage(nullptr, service().ActiveLanguage()), std::invalid_argument);
  // Repeated to read the message, which EXPECT_THROW does not give access to. A call that did not
  // throw would already have failed the line above.
  try {
    service().FontSupportsLanguage(nullptr, service().ActiveLanguage());
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Font to validate cannot be null (Parameter 'font')");
  }
}

}  // namespace
}  // namespace fwtest::localization
