/*
 * Converts between UTF-8 and code points, with Next and Append as the two steps the other methods
 * loop over. Next moves the position forward on every call, which is what ends those loops. Bad
 * input turns into U+FFFD in both directions, so Sanitize can repair a text by decoding and
 * re-encoding it in one pass.
 */
#include "framework/core/utf8_text.h"

namespace Velmora::Utility {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t Utf8Text::Next(std::string_view text, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++position;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    ++position;
    return kReplacementCharacter;
  }
  if (position + length > text.size()) {
    ++position;
    return kReplacementCharacter;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[position + i]);
    if (!IsContinuation(byte)) {
      // Only the lead byte is consumed, so the byte that broke the sequence is read again as a
      // possible lead: E2 41 gives U+FFFD, then 'A'.
      ++position;
      return kReplacementCharacter;
    }
    value = (value << 6) | (byte & 0x3F);
  }
  // minimum catches overlong forms: C0 80 decodes to 0, below 0x80, and ends up as two U+FFFD, one
  // per byte.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++position;
    return kReplacementCharacter;
  }
  position += length;
  return value;
}

bool Utf8Text::IsValid(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    const char32_t codePoint = Next(text, position);
    // A genuine U+FFFD in the text is three bytes long; a replaced byte advances by one.
    if (codePoint == kReplacementCharacter && position - start == 1) return false;
  }
  return true;
}

std::string Utf8Text::Sanitize(std::string_view text) {
  if (IsValid(text)) return std::string(text);
  std::string out;
  // A replaced byte grows from one byte to three, so the 8 spare bytes cover four replacements
  // before the string may have to reallocate.
  out.reserve(text.size() + 8);
  for (std::size_t position = 0; position < text.size();) Append(out, Next(text, position));
  return out;
}

std::u32string Utf8Text::Decode(std::string_view text) {
  std::u32string out;
  // Each code point uses up at least one byte, so the byte count is an upper bound.
  out.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) out.push_back(Next(text, position));
  return out;
}

std::string Utf8Text::Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t codePoint : codePoints) Append(out, codePoint);
  return out;
}

void Utf8Text::Append(std::string& out, char32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = kReplacementCharacter;
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

}  // namespace Velmora::Utility
