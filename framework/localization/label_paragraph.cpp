/*
 * Cuts a label's text into measured words, lays them out in lines of limited width and joins them
 * into a string again. Build fills a paragraph, Rewrap copies its words into a second one with new
 * breaks, and Rebuild turns a paragraph into text. A line break is itself an entry in the word
 * list, so the methods that walk the list reset their line state at such an entry.
 */
#include "framework/localization/label_paragraph.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "framework/core/text_utility.h"
#include "framework/core/utf8_text.h"

namespace Velmora::Localization::Internal {
namespace {

using Utility::Utf8Text;

constexpr char32_t kRightToLeftMark = 0x200F;

// Tests whole code points, not bytes, so wide Unicode spaces count as whitespace too; an empty
// word gives false.
bool HasNonWhitespace(std::string_view word) {
  for (std::size_t position = 0; position < word.size();) {
    if (u_isUWhiteSpace(static_cast<UChar32>(Utf8Text::Next(word, position))) == 0) return true;
  }
  return false;
}

// Splits at "\r\n", "\n" and "\r", in that order of preference.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The views point into `text`, which must outlive them. An empty text gives one empty line, and
  // "a\n" gives "a" and "".
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

void LabelParagraphBuilder::Build(std::string_view text, float spaceWidth, const MeasureWord& measure,
                                  LabelParagraph& out) {
  out.Clear();
  const std::vector<std::string_view> lines = SplitLines(text);
  const auto addWord = [&](std::string_view raw, bool appendSpace) {
    LabelWord word;
    word.rawLogicalString = std::string(raw);
    word.appendSpace = appendSpace;
    word.isNonWhitespace = HasNonWhitespace(raw);
    if (word.isNonWhitespace) measure(word);
    out.longestWordLength = std::max(out.longestWordLength, word.advance);
    out.words.push_back(std::move(word));
  };
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) {
      LabelWord lineBreak;
      lineBreak.isNewLine = true;
      out.words.push_back(std::move(lineBreak));
    }
    const std::string_view line = lines[l];
    std::size_t wordStart = 0;
    for (std::size_t position = 0; position < line.size();) {
      const std::size_t characterStart = position;
      const char32_t c = Utf8Text::Next(line, position);
      const bool last = position >= line.size();
      // In "Hi  you" the first space ends "Hi", the second finds characterStart equal to wordStart
      // and adds nothing, and "you" is added by the last-character branch.
      if (IsInclusiveSplit(c)) {
        addWord(line.substr(wordStart, position - wordStart), false);
        wordStart = position;
      } else if (IsExclusiveSplit(c)) {
        if (characterStart > wordStart) addWord(line.substr(wordStart, characterStart - wordStart), true);
        wordStart = position;
      } else if (last) {
        // Marked as followed by a space though the line ends here; Rebuild and Rewrap forget the
        // pending space at a line break, so it does not show.
        addWord(line.substr(wordStart, position - wordStart), true);
        wordStart = position;
      }
    }
  }
  out.lines = static_cast<int>(lines.size());
  out.longestLineLength = LargestLineWidth(out, spaceWidth);
}

float LabelParagraphBuilder::LargestLineWidth(const LabelParagraph& paragraph, float spaceWidth) {
  float longest = 0.0f;
  float line = 0.0f;
  int wordsInLine = 0;
  const auto endLine = [&] {
    // Words of 10, 20 and 30 with a space width of 5 give 60 + 2 * 5 = 70. The clamp keeps an
    // empty line at 0.
    longest = std::max(longest, line + spaceWidth * static_cast<float>(std::max(0, wordsInLine - 1)));
    line = 0.0f;
    wordsInLine = 0;
  };
  for (const LabelWord& word : paragraph.words) {
    if (word.isNewLine) {
      endLine();
      continue;
    }
    line += word.advance;
    ++wordsInLine;
  }
  endLine();
  return longest;
}

// `out` must not be `source`, because it is cleared before the words are read. With target 100,
// space 5 and advances 40, 50 and 30, the second word ends at 95 and stays; the third would end at
// 130, so it opens a second line.
void LabelParagraphBuilder::Rewrap(const LabelParagraph& source, float target, float spaceWidth, LabelParagraph& out) {
  out.Clear();
  out.longestWordLength = source.longestWordLength;
  out.lines = 1;
  float lineWidth = 0.0f;
  float pendingSpace = 0.0f;
  bool lineHasWords = false;
  const auto newLine = [&] {
    out.longestLineLength = std::max(out.longestLineLength, lineWidth);
    ++out.lines;
    lineWidth = 0.0f;
    pendingSpace = 0.0f;
    lineHasWords = false;
  };
  for (const LabelWord& word : source.words) {
    if (word.isNewLine) {
      out.words.push_back(word);
      newLine();
      continue;
    }
    if (!word.isNonWhitespace) continue;
    float start = lineWidth + pendingSpace;
    // A word too long for any line still gets one of its own rather than an empty line before it.
    if (lineHasWords && start + word.advance > target) {
      LabelWord lineBreak;
      lineBreak.isNewLine = true;
      out.words.push_back(std::move(lineBreak));
      newLine();
      start = 0.0f;
    }
    out.words.push_back(word);
    lineWidth = start + word.advance;
    // Kept apart from lineWidth so that a space at the end of a line does not add to its width.
    pendingSpace = word.appendSpace ? spaceWidth : 0.0f;
    lineHasWords = true;
  }
  out.longestLineLength = std::max(out.longestLineLength, lineWidth);
}

std::string LabelParagraphBuilder::Rebuild(const LabelParagraph& paragraph) {
  std::string text;
  bool startsRightToLeft = false;
  // The first word decides for the whole paragraph; a leading line break has an empty string and
  // leaves the flag false.
  if (!paragraph.words.empty() && !paragraph.words.front().rawLogicalString.empty()) {
    const std::string& first = paragraph.words.front().rawLogicalString;
    std::size_t position = 0;
    startsRightToLeft = Utility::TextUtility::IsRightToLeftCodePoint(Utf8Text::Next(first, position));
  }
  bool lineStart = true;
  bool spaceAfterPrevious = false;
  for (const LabelWord& word : paragraph.words) {
    if (word.isNewLine) {
      text += '\n';
      if (startsRightToLeft) Utf8Text::Append(text, kRightToLeftMark);
      lineStart = true;
      spaceAfterPrevious = false;
      continue;
    }
    if (!lineStart && spaceAfterPrevious) text += ' ';
    text += word.rawLogicalString;
    lineStart = false;
    spaceAfterPrevious = word.appendSpace;
  }
  return text;
}

}  // namespace Velmora::Localization::Internal
