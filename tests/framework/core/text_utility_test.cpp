/*
 * Checks the text helpers that change letter case and those that detect right-to-left characters.
 * Casing uses a process-wide current culture when a call names none, so the fixture pins it to
 * en-US and resets it afterwards. The right-to-left checks need no culture; they take UTF-8 or
 * UTF-16 text, but positions count UTF-16 units in both.
 */
#include "framework/core/text_utility.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using Velmora::Utility::Culture;
using Velmora::Utility::TextCaseFormat;
using Velmora::Utility::TextUtility;

class TextUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { Culture::SetCurrentCulture(Culture("en-US")); }
  // Drops the culture a test has set, so that a Turkish one does not carry over into later tests.
  void TearDown() override { Culture::SetCurrentCulture(std::nullopt); }
};

struct CaseRow {
  std::string text;
  std::string expected;
};

// Each piece between delimiters gets one capital and is otherwise lower-cased. A space after a
// delimiter is kept, but white space at either end of the text goes: " a.b. " becomes "A.B.".
TEST_F(TextUtilityTest, SentenceCaseCapitalisesEachSentence) {
  const CaseRow rows[] = {
      {"hello. WORLD", "Hello. World"},
      {" a.b. ", "A.B."},
      {"x", "X"},
      {"", ""},
      {"   ", ""},
      {"ONE TWO. three four.", "One two. Three four."},
      {"a. .b", "A.B"},  // a piece of white space only is dropped with its delimiter
      {"éCOLE. ÇA", "École. Ça"},
  };
  for (const auto& row : rows) EXPECT_EQ(TextUtility::ToSentenceCase(row.text), row.expected) << row.text;
}

TEST_F(TextUtilityTest, SentenceCaseSplitsAtTheGivenDelimiter) {
  EXPECT_EQ(TextUtility::ToSentenceCase("FIRST! second!", "!"), "First! Second!");
  // A delimiter may have several characters and is matched as a whole, so the text splits at "--"
  // and the spaces around it survive.
  EXPECT_EQ(TextUtility::ToSentenceCase("one -- TWO", "--"), "One -- Two");
  EXPECT_THROW(TextUtility::ToSentenceCase("text", ""), std::invalid_argument);
}

TEST_F(TextUtilityTest, ToCaseFollowsTheFormat) {
  const std::string text = "the QUICK fox. jumps";
  EXPECT_EQ(TextUtility::ToCase(text, TextCaseFormat::Raw), text);
  EXPECT_EQ(TextUtility::ToCase("", TextCaseFormat::Raw), "");
  EXPECT_EQ(TextUtility::ToCase(text, TextCaseFormat::UpperCase), "THE QUICK FOX. JUMPS");
  EXPECT_EQ(TextUtility::ToCase(text, TextCaseFormat::LowerCase), "the quick fox. jumps");
  EXPECT_EQ(TextUtility::ToCase(text, TextCaseFormat::SentenceCase), "The quick fox. Jumps");
  EXPECT_EQ(TextUtility::ToCase(text, TextCaseFormat::TitleCase), "The Quick Fox. Jumps");
  EXPECT_EQ(TextUtility::GetNonWrappedVisualStringFromBdiString(text, true, TextCaseFormat::UpperCase),
            "THE QUICK FOX. JUMPS");
}

TEST_F(TextUtilityTest, ToCaseRejectsAnUnknownFormat) {
  try {
    // The cast forces in a value the function does not support; it has to throw instead of handing
    // the text back unchanged.
    TextUtility::ToCase("text", static_cast<TextCaseFormat>(5));
    FAIL() << "expected std::out_of_range";
  } catch (const std::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("Unsupported TextCaseFormat"), std::string::npos);
  }
}

TEST_F(TextUtilityTest, CaseConversionFollowsTheCulture) {
  const Culture turkish("tr-TR");
  EXPECT_EQ(TextUtility::ToCase("i", TextCaseFormat::UpperCase, turkish), "İ");
  EXPECT_EQ(TextUtility::ToCase("I", TextCaseFormat::LowerCase, turkish), "ı");
  // A culture passed to the call takes precedence over the current one, which is still en-US at
  // this point.
  EXPECT_EQ(TextUtility::ToCase("i", TextCaseFormat::UpperCase, Culture::InvariantCulture()), "I");
  EXPECT_EQ(TextUtility::ToSentenceCase("istanbul", ".", turkish), "İstanbul");

  Culture::SetCurrentCulture(turkish);
  EXPECT_EQ(TextUtility::ToCase("i", TextCaseFormat::UpperCase), "İ");
}

TEST_F(TextUtilityTest, TitleCaseLowersInTheGivenCultureThenTitlesInTheCurrentOne) {
  EXPECT_EQ(TextUtility::ToTitleCase("hELLO wORLD-wide"), "Hello World-Wide");
  // Lower-cased as Turkish (I -> ı), title-cased as English (ı stays dotless).
  EXPECT_EQ(TextUtility::ToTitleCase("IRMAK", Culture("tr-TR")), "Irmak");
  EXPECT_EQ(TextUtility::ToTitleCase("IRMAK", Culture("en-US")), "Irmak");
  EXPECT_EQ(TextUtility::ToTitleCase("ILK", Culture("tr-TR")), "Ilk");
  Culture::SetCurrentCulture(Culture("tr-TR"));
  // The mirror case: English lower-casing leaves "ilk adim" as it is, then title-casing in the
  // current Turkish culture turns the first i into a dotted capital. With the cultures swapped the
  // result would start with a plain I.
  EXPECT_EQ(TextUtility::ToTitleCase("ilk adim", Culture("en-US")), "İlk Adim");
}

// Casing maps one character to one character, as the culture does it, so a label's text keeps
// its length whatever the language.
struct OneToOneRow {
  const char* name;
  const char* text;
  TextCaseFormat format;
  const char* culture;
  const char* expected;
};

// Counts the bytes that begin a character in UTF-8. Continuation bytes have the top bits 10, so
// masking with 0xC0 gives 0x80 and they are skipped. The sharp s, bytes C3 9F, counts once: C3
// masks to C0 and 9F to 80. The text must be valid UTF-8.
int CodePoints(const std::string& text) {
  int count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// Inherits the fixture for its en-US default, which the title-case row needs because titling
// follows the current culture.
class OneToOneCaseTest : public TextUtilityTest, public ::testing::WithParamInterface<OneToOneRow> {};

TEST_P(OneToOneCaseTest, KeepsTheTextsLength) {
  const OneToOneRow& row = GetParam();
  const std::string cased = TextUtility::ToCase(row.text, row.format, Culture(row.culture));
  EXPECT_EQ(cased, row.expected);
  EXPECT_EQ(CodePoints(cased), CodePoints(row.text));
}

// The rows pick letters whose full Unicode mapping changes the length or depends on context. Full
// upper-casing would turn "straße" into "STRASSE", seven characters from six, whereas here the ß
// stays. A sigma at the end of a word likewise becomes the ordinary small one, not the final form.
INSTANTIATE_TEST_SUITE_P(
    Cultures, OneToOneCaseTest,
    ::testing::Values(
        OneToOneRow{"SharpSStaysInUpperCase", "straße", TextCaseFormat::UpperCase, "de-DE", "STRAßE"},
        OneToOneRow{"LigatureStaysInUpperCase", "ﬁnal", TextCaseFormat::UpperCase, "en-US", "ﬁNAL"},
        OneToOneRow{"ArmenianLigatureStaysInUpperCase", "և", TextCaseFormat::UpperCase, "hy-AM", "և"},
        OneToOneRow{"TurkishUpperCaseDotsTheI", "istanbul", TextCaseFormat::UpperCase, "tr-TR", "İSTANBUL"},
        OneToOneRow{"AzerbaijaniUpperCaseDotsTheI", "bir", TextCaseFormat::UpperCase, "az", "BİR"},
        OneToOneRow{"TurkishLowerCaseDropsTheDot", "IŞIK İP", TextCaseFormat::LowerCase, "tr-TR", "ışık ip"},
        OneToOneRow{"DottedCapitalIIsOneLetterInEnglish", "İSTANBUL", TextCaseFormat::LowerCase, "en-US", "istanbul"},
        OneToOneRow{"LithuanianKeepsAccentedIWhole", "ÌÍĨ", TextCaseFormat::LowerCase, "lt-LT", "ìíĩ"},
        OneToOneRow{"FinalSigmaIsTheSimpleMapping", "ΟΔΟΣ", TextCaseFormat::LowerCase, "el-GR", "οδοσ"},
        OneToOneRow{"SentenceCaseStartingWithSharpS", "ßtraße. ﬁne", TextCaseFormat::SentenceCase, "de-DE",
                    "ßtraße. ﬁne"},
        OneToOneRow{"TitleCaseOfALigatureWord", "ﬁsh and chips", TextCaseFormat::TitleCase, "en-US",
                    "ﬁsh And Chips"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CultureTest, NamesAreCanonicalAndBadNamesAreRejected) {
  // The underscore form is turned into the hyphen form on construction, which is why the two
  // spellings compare equal below.
  EXPECT_EQ(Culture("tr_TR").name(), "tr-TR");
  EXPECT_EQ(Culture("tr-TR"), Culture("tr_TR"));
  EXPECT_TRUE(Culture("").IsInvariant());
  EXPECT_THROW(Culture("not a culture!"), std::invalid_argument);
}

// Rows sit on both sides of the range edges, so a bound that is off by one shows up: 0x05EA is in
// and 0x05EB is out. Values from 0x10800 upwards test code points that need two UTF-16 units.
TEST(RightToLeftTest, TheTableHoldsExactlyTheListedCodePoints) {
  struct Row {
    char32_t codePoint;
    bool rightToLeft;
  };
  const Row rows[] = {
      {0x05BD, false}, {0x05BE, true},   {0x05BF, false},  {0x05C0, true},   {0x05CF, false},
      {0x05D0, true},  {0x05EA, true},   {0x05EB, false},  {0x061D, false},  {0x061E, true},
      {0x064A, true},  {0x064B, false},  {0x0670, false},  {0x0671, true},   {0x06D5, true},
      {0x06D6, false}, {0x085E, true},   {0x085F, false},  {0x200E, false},  {0x200F, true},
      {0x2010, false}, {0xFB1E, false},  {0xFB1D, true},   {0xFBC2, false},  {0xFBD3, true},
      {0xFD3D, true},  {0xFD3E, false},  {0xFEFC, true},   {0xFEFD, false},  {0x10800, true},
      {0x10806, false}, {0x10B7F, true}, {0x10B80, false}, {'A', false},     {0x0041, false},
  };
  for (const auto& row : rows) {
    // Prints the failing code point in hexadecimal, so it can be matched to its row.
    EXPECT_EQ(TextUtility::IsRightToLeftCodePoint(row.codePoint), row.rightToLeft) << std::hex << int(row.codePoint);
  }
}

TEST(RightToLeftTest, AnyCharacterRightToLeftFindsHebrewArabicAndSupplementaryLetters) {
  EXPECT_FALSE(TextUtility::IsAnyCharacterRightToLeft(""));
  EXPECT_FALSE(TextUtility::IsAnyCharacterRightToLeft("Hello, world"));
  EXPECT_TRUE(TextUtility::IsAnyCharacterRightToLeft("Score: שלום"));
  EXPECT_TRUE(TextUtility::IsAnyCharacterRightToLeft("مرحبا"));
  // In UTF-16 this letter is the pair D802 DD00, and neither half means anything alone, so the
  // pair has to be joined before the lookup. The emoji below shows that being a pair is not
  // enough.
  EXPECT_TRUE(TextUtility::IsAnyCharacterRightToLeft("x\U00010900"));   // Phoenician, a surrogate pair
  EXPECT_FALSE(TextUtility::IsAnyCharacterRightToLeft("x\U0001F600"));  // emoji, a pair outside the table
}

// The emoji fills units 0 and 1, so the Hebrew letter is at index 2. In the UTF-8 overload the
// same letter begins at byte 4, yet the index passed is still 2.
TEST(RightToLeftTest, PositionsCountUtf16Units) {
  const std::u16string text = u"\U0001F600\u05D0";
  EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(text, 0));
  EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat(text, 2));
  EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat("\U0001F600\u05D0", 2));
}

TEST(RightToLeftTest, ABrokenSurrogateRaisesTheValidationErrorText) {
  // Built from single units because a string literal cannot contain a lone surrogate as a
  // universal character name. The B after it is no low surrogate, so the error points at index 1.
  const std::u16string text{u'A', static_cast<char16_t>(0xD800), u'B'};
  try {
    TextUtility::IsAnyCharacterRightToLeft(std::u16string_view(text));
    FAIL() << "expected std::invalid_argument";
  } catch (const std::invalid_argument& error) {
    // The quoted text shows the broken unit as U+FFFD, bytes EF BF BD, while the hex dump keeps
    // the raw D800. The literal is split before "B" because the hex escape would otherwise swallow
    // that letter as another digit.
    EXPECT_EQ(std::string(error.what()),
              "Exception in Right-To-Left text validation.\nOriginal string:\nA\xEF\xBF\xBD" "B"
              "\nHex string dump:\n0041 D800 0042\nInner exception:\n"
              "Found a high surrogate char without a following low surrogate at index: 1.");
  }
  const std::u16string lowFirst{static_cast<char16_t>(0xDC00)};
  EXPECT_THROW(TextUtility::IsCharacterRAndAlCat(lowFirst, 0), std::invalid_argument);
  // Index 2 is one past the last unit of a two-unit text, and it raises the same exception type as
  // a broken surrogate.
  EXPECT_THROW(TextUtility::IsCharacterRAndAlCat(u"ab", 2), std::invalid_argument);
}

}  // namespace
