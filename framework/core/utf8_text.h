#pragma once
// UTF-8 decoding and encoding for texts that come from files and players. Malformed input
// never fails: every byte that does not start a well-formed sequence (overlong forms,
// surrogates and values past U+10FFFF included) reads as one U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace Velmora::Utility {

class Utf8Text {
 public:
  static constexpr char32_t kReplacementCharacter = 0xFFFD;

  static bool IsValid(std::string_view text);
  // The text with each malformed byte replaced by U+FFFD; a valid text comes back unchanged.
  static std::string Sanitize(std::string_view text);
  static std::u32string Decode(std::string_view text);
  static std::string Encode(std::u32string_view codePoints);
  static void Append(std::string& out, char32_t codePoint);

  // Decodes the code point at `position` and moves `position` past it (one byte for a
  // malformed one, which reads as U+FFFD). `position` must be inside the text.
  static char32_t Next(std::string_view text, std::size_t& position);
};

}  // namespace Velmora::Utility
