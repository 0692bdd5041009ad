#pragma once
// Case conversion and right-to-left detection for texts shown to the player.
//
// Texts are UTF-8. An absent text is represented by the empty string: every function answers
// an empty text with an empty text (or false), which is what the absent text gets.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/text_utility_culture.h"

namespace Velmora::Utility {

// The numbers are stored in label and configuration data; do not renumber.
enum class TextCaseFormat { Raw = 0, UpperCase = 1, LowerCase = 2, SentenceCase = 3, TitleCase = 4 };

class TextUtility {
 public:
  // Without a culture, Culture::CurrentCulture() is used throughout. Every casing is the
  // culture's one-to-one mapping of each character, so the text keeps its length ("straße"
  // upper-cases to "STRAßE"; Turkish and Azerbaijani map i and I to İ and ı). A value outside
  // the enum throws std::out_of_range ("Unsupported TextCaseFormat (Parameter 'format')").
  static std::string ToCase(std::string_view text, TextCaseFormat format,
                            const std::optional<Culture>& culture = std::nullopt);

  // Trims the text, then in every delimiter-separated piece upper-cases the first non-white
  // character and lower-cases the rest; the white space after a delimiter stays, a piece of
  // white space only is dropped together with its delimiter. "hello. WORLD" -> "Hello. World".
  static std::string ToSentenceCase(std::string_view text, std::string_view delimiter = ".",
                                    const std::optional<Culture>& culture = std::nullopt);

  // Lower-cases in the given culture, then title-cases every word by the current culture's
  // rules (the culture of the lower-casing is not the one of the title-casing on purpose: the
  // title rules follow the player's locale).
  static std::string ToTitleCase(std::string_view text, const std::optional<Culture>& culture = std::nullopt);

  // The text prepared for a label that does not wrap. Right-to-left reordering happens in the
  // label's renderer, so the flag does not change the result today.
  static std::string GetNonWrappedVisualStringFromBdiString(std::string_view text, bool rightToLeft,
                                                            TextCaseFormat format,
                                                            const std::optional<Culture>& culture = std::nullopt);

  // True when any code point has the bidirectional class R or AL. Throws std::invalid_argument
  // (see IsCharacterRAndAlCat) for a UTF-16 text with a broken surrogate. Invalid UTF-8 is
  // read as U+FFFD, which is left-to-right.
  static bool IsAnyCharacterRightToLeft(std::string_view text);
  static bool IsAnyCharacterRightToLeft(std::u16string_view text);

  // Whether the code point starting at the UTF-16 position has class R or AL. A lone
  // surrogate at the position, a low surrogate of a pair, or a position past the end throws
  // std::invalid_argument with the text, its UTF-16 units in hexadecimal and the cause.
  static bool IsCharacterRAndAlCat(std::u16string_view text, std::size_t position);
  // The UTF-8 form converts the text to UTF-16 and takes the position in UTF-16 units.
  static bool IsCharacterRAndAlCat(std::string_view text, std::size_t position);

  // The table behind IsCharacterRAndAlCat, for callers that already hold a code point.
  static bool IsRightToLeftCodePoint(char32_t codePoint);
};

}  // namespace Velmora::Utility
