#pragma once
// The word and line model a localised label fits its text with. Widths are in the label's
// units at its default font size; the measuring itself (glyph advances, rich-text tags,
// display order of right-to-left words) is the caller's, through MeasureWord.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Localization::Internal {

struct LabelWord {
  std::string rawLogicalString{};
  bool isNonWhitespace = false;
  // Sum of the glyph advances; 0 for whitespace-only words, which are not measured.
  float advance = 0.0f;
  // The tallest glyph.
  float maxHeight = 0.0f;
  bool isNewLine = false;
  // The source had a space after this word.
  bool appendSpace = false;
};

struct LabelParagraph {
  std::vector<LabelWord> words;
  int lines = 0;
  float longestLineLength = 0.0f;
  float longestWordLength = 0.0f;

  void Clear() {
    words.clear();
    lines = 0;
    longestLineLength = 0.0f;
    longestWordLength = 0.0f;
  }
};

// Fills in advance and maxHeight of a non-whitespace word.
using MeasureWord = std::function<void(LabelWord& word)>;

class LabelParagraphBuilder {
 public:
  // Ends a word and stays in it: fullwidth comma, ideographic full stop, ideographic comma.
  static bool IsInclusiveSplit(char32_t c) { return c == 0xFF0C || c == 0x3002 || c == 0x3001; }
  // Ends a word and is dropped: space, line feed, carriage return, form feed.
  static bool IsExclusiveSplit(char32_t c) { return c == U' ' || c == U'\n' || c == U'\r' || c == U'\f'; }

  // Lines split at "\r\n", "\n" or "\r" with a line-break word between them; words split at
  // the split characters.
  static void Build(std::string_view text, float spaceWidth, const MeasureWord& measure, LabelParagraph& out);

  // Lays the words out again in lines no longer than `target` where a word boundary allows;
  // whitespace-only words are dropped, existing line breaks kept.
  static void Rewrap(const LabelParagraph& source, float target, float spaceWidth, LabelParagraph& out);

  // The words joined for display: line breaks become "\n" (followed by U+200F when the
  // paragraph starts with a right-to-left letter, so every line keeps the direction), and a
  // word that does not start its line gets back the space that followed the word before it.
  static std::string Rebuild(const LabelParagraph& paragraph);

  // Width of the widest line: advances plus one space width between the words of a line.
  static float LargestLineWidth(const LabelParagraph& paragraph, float spaceWidth);
};

}  // namespace Velmora::Localization::Internal
