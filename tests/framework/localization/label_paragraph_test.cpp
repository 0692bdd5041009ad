/*
 * Checks how a text is cut into measured words, joined again and wrapped to a width. Build fills a
 * paragraph through a measuring callback, Rewrap fills a second paragraph from the first, and
 * Rebuild turns either into text. The callback uses fixed widths instead of a font, so the
 * expected lengths can be worked out by hand.
 */
#include "framework/localization/label_paragraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/utf8_text.h"

namespace {

using Velmora::Localization::Internal::LabelParagraph;
using Velmora::Localization::Internal::LabelParagraphBuilder;
using Velmora::Localization::Internal::LabelWord;

constexpr float kSpace = 5.0f;

// Every code point is 10 units wide and 12 high.
void MeasureTen(LabelWord& word) {
  // Counts decoded code points and not bytes: "你好，" takes nine bytes in UTF-8 but measures 30.
  word.advance = 10.0f * static_cast<float>(Velmora::Utility::Utf8Text::Decode(word.rawLogicalString).size());
  word.maxHeight = 12.0f;
}

// Shows a break as <br> and a word flagged for a following space with a trailing underscore, so
// one comparison covers text, breaks and spacing.
std::vector<std::string> Words(const LabelParagraph& paragraph) {
  std::vector<std::string> words;
  for (const LabelWord& word : paragraph.words) {
    words.push_back(word.isNewLine ? "<br>" : word.rawLogicalString + (word.appendSpace ? "_" : ""));
  }
  return words;
}

TEST(LabelParagraphTest, TextWithoutSpacesSplitsAfterFullwidthAndIdeographicPunctuation) {
  LabelParagraph paragraph;
  LabelParagraphBuilder::Build("你好，世界。再见、朋友", kSpace, MeasureTen, paragraph);

  EXPECT_EQ(Words(paragraph), (std::vector<std::string>{"你好，", "世界。", "再见、", "朋友_"}));
  EXPECT_EQ(paragraph.lines, 1);
  EXPECT_FLOAT_EQ(paragraph.longestWordLength, 30.0f);
  // A gap is counted between words even where the text has no space: 30 + 30 + 30 + 20 for the
  // words and 3 * 5 for the gaps make 125.
  EXPECT_FLOAT_EQ(paragraph.longestLineLength, 110.0f + 3 * kSpace);
  // Joined again without a space that was not there.
  EXPECT_EQ(LabelParagraphBuilder::Rebuild(paragraph), "你好，世界。再见、朋友");
}

TEST(LabelParagraphTest, LinesSplitAtEveryLineSeparatorAndSpacesEndWords) {
  LabelParagraph paragraph;
  // "\r\n" counts as one break, and so do a lone "\r" and a lone "\n". The double space and the
  // space at the end produce no empty words. The longest line is "a bb": 10 + 5 + 20 = 35.
  LabelParagraphBuilder::Build("a  bb\r\nccc\rd\ne ", kSpace, MeasureTen, paragraph);

  EXPECT_EQ(Words(paragraph), (std::vector<std::string>{"a_", "bb_", "<br>", "ccc_", "<br>", "d_", "<br>", "e_"}));
  EXPECT_EQ(paragraph.lines, 4);
  EXPECT_FLOAT_EQ(paragraph.longestLineLength, 30.0f + kSpace);
  EXPECT_EQ(LabelParagraphBuilder::Rebuild(paragraph), "a bb\nccc\nd\ne");
}

TEST(LabelParagraphTest, RewrappingBreaksBetweenWordsAtTheTargetAndKeepsExistingBreaks) {
  LabelParagraph paragraph;
  LabelParagraphBuilder::Build("aaa bbb ccc ddd\neee", kSpace, MeasureTen, paragraph);
  LabelParagraph wrapped;

  // "aaa bbb" takes 30 + 5 + 30 = 65 and fits into 70; with "ccc" it would take 100, so the line
  // ends before it.
  LabelParagraphBuilder::Rewrap(paragraph, 70.0f, kSpace, wrapped);

  EXPECT_EQ(LabelParagraphBuilder::Rebuild(wrapped), "aaa bbb\nccc ddd\neee");
  EXPECT_EQ(wrapped.lines, 3);
  EXPECT_FLOAT_EQ(wrapped.longestLineLength, 65.0f);
}

TEST(LabelParagraphTest, AWordLongerThanTheTargetGetsALineOfItsOwnWithoutAnEmptyOne) {
  LabelParagraph paragraph;
  LabelParagraphBuilder::Build("aaaaaaaaaa b", kSpace, MeasureTen, paragraph);
  LabelParagraph wrapped;

  // The first word is 100 wide against a target of 50. It stays on the first line, since a break
  // before it would leave that line empty.
  LabelParagraphBuilder::Rewrap(paragraph, 50.0f, kSpace, wrapped);

  EXPECT_EQ(LabelParagraphBuilder::Rebuild(wrapped), "aaaaaaaaaa\nb");
  EXPECT_EQ(wrapped.lines, 2);
}

TEST(LabelParagraphTest, LinesOfARightToLeftParagraphStartWithARightToLeftMark) {
  LabelParagraph paragraph;
  LabelParagraphBuilder::Build("\u05D0\u05D1 \u05D2", kSpace, MeasureTen, paragraph);
  LabelParagraph wrapped;

  // The words are 20 and 10 wide, so a target of 15 parts them. Only the line added by the wrap
  // receives the mark; the first keeps its text as it was.
  LabelParagraphBuilder::Rewrap(paragraph, 15.0f, kSpace, wrapped);

  EXPECT_EQ(LabelParagraphBuilder::Rebuild(wrapped), "\u05D0\u05D1\n\u200F\u05D2");
}

}  // namespace
