/*
 * Checks how FontUtility tests a font for characters and when it swaps in the default font.
 * ValidateText returns the given font if no checked character is missing; otherwise it logs a
 * warning and returns the default. The fixture loads a Latin-only font, so Hangul text triggers
 * the swap.
 */
#include "framework/core/font_utility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/platform/application.h"
#include "tests/support/log_capture.h"

namespace {

using engine::LogType;
using Velmora::Utility::FontUtility;

// The packaged Latin font on its own, without the default font's Hangul fallback.
std::shared_ptr<engine::Font> LatinOnlyFont() {
  return engine::Font::LoadFromFile(std::filesystem::path(engine::Application::packagedFilesPath()) / "resources" /
                                    "fonts" / "Arial.ttf");
}

class FontUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    latin_ = LatinOnlyFont();
    // A fatal failure in SetUp keeps the test body from running with a null font.
    ASSERT_NE(latin_, nullptr) << "the packaged fonts are missing; build the packaged_files target";
  }
  // The default font is static state, so a replacement left in place would leak into later tests.
  // Setting null brings back the engine's built-in font.
  void TearDown() override { FontUtility::SetDefaultFont(nullptr); }

  std::shared_ptr<engine::Font> latin_;
};

TEST_F(FontUtilityTest, LayoutCharactersCountAsPresentInEveryFont) {
  // A null font offers no characters of its own, so whatever is reported present here comes from
  // the exemptions alone.
  const std::shared_ptr<engine::Font> none;
  for (char32_t exempt : {U'\t', U'\n', U'\r', char32_t{0x7F}, char32_t{0xA0}, char32_t{0x2019}}) {
    EXPECT_TRUE(FontUtility::FontHasCharacter(none, exempt)) << int(exempt);
  }
  EXPECT_FALSE(FontUtility::FontHasCharacter(none, U'a'));
  // The ordinary space is not exempt, although the no-break space U+00A0 is.
  EXPECT_FALSE(FontUtility::FontHasCharacter(none, U' '));
  EXPECT_TRUE(FontUtility::FontHasCharacter(latin_, U'a'));
  EXPECT_FALSE(FontUtility::FontHasCharacter(latin_, U'한'));
}

TEST_F(FontUtilityTest, ValidateTextKeepsAFontThatHasEveryCharacter) {
  testsupport::LogCapture log;
  EXPECT_EQ(FontUtility::ValidateText(latin_, "Score: 120\tit\u2019s"), latin_);
  EXPECT_EQ(FontUtility::ValidateText(latin_, ""), latin_);
  // Surrogates are not checked, so a character outside the basic plane never forces a switch.
  EXPECT_EQ(FontUtility::ValidateText(latin_, "ok \U0001F600"), latin_);
  EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

TEST_F(FontUtilityTest, ValidateTextFallsBackToTheDefaultFontNamingOnlyTheFirstMissingCharacter) {
  const std::shared_ptr<engine::Font> replacement = LatinOnlyFont();
  FontUtility::SetDefaultFont(replacement);
  testsupport::LogCapture log;

  // The replacement is Latin-only too, so the default is returned even though it lacks the same
  // characters. Only the first, U+D55C or 54620, is named in the warning.
  EXPECT_EQ(FontUtility::ValidateText(latin_, "Hi 한국"), replacement);
  EXPECT_EQ(log.Messages(LogType::Warning),
            (std::vector<std::string>{"Unsupported character 한 (54620) in text \"Hi 한국\""}));
}

TEST_F(FontUtilityTest, TheDefaultFontIsTheEnginesBuiltInFontUntilReplaced) {
  EXPECT_EQ(FontUtility::DefaultFont(), engine::Font::GetDefault());
  FontUtility::SetDefaultFont(latin_);
  EXPECT_EQ(FontUtility::DefaultFont(), latin_);
  FontUtility::SetDefaultFont(nullptr);
  EXPECT_EQ(FontUtility::DefaultFont(), engine::Font::GetDefault());
}

}  // namespace
