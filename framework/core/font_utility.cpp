/*
 * Keeps one shared default font and decides whether a given font can draw a text. ValidateText
 * asks FontHasCharacter about the text unit by unit and falls back to DefaultFont at the first
 * miss.
 */
#include "framework/core/font_utility.h"

#include <string>

#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "framework/core/log.h"

namespace Velmora::Utility {
namespace {

std::shared_ptr<engine::Font>& DefaultFontSlot() {
  static std::shared_ptr<engine::Font> font;
  return font;
}

}  // namespace

std::shared_ptr<engine::Font> FontUtility::DefaultFont() {
  std::shared_ptr<engine::Font>& font = DefaultFontSlot();
  // A null result is not kept as an answer: the next call asks the engine again.
  if (!font) font = engine::Font::GetDefault();
  return font;
}

void FontUtility::SetDefaultFont(std::shared_ptr<engine::Font> font) { DefaultFontSlot() = std::move(font); }

bool FontUtility::FontHasCharacter(const std::shared_ptr<engine::Font>& font, char32_t character) {
  switch (character) {
    case U'\t':
    case U'\n':
    case U'\r':
    case 0x007F:  // delete
    case 0x00A0:  // no-break space
    case 0x2019:  // right single quotation mark
      return true;
    default:
      return font && font->HasCharacter(character);
  }
}

std::shared_ptr<engine::Font> FontUtility::ValidateText(const std::shared_ptr<engine::Font>& font,
                                                        std::string_view text) {
  if (text.empty()) return font;
  const icu::UnicodeString units =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  for (int32_t i = 0; i < units.length(); ++i) {
    const char16_t unit = units.charAt(i);
    // Characters beyond U+FFFF take two surrogate units, neither a character by itself, so they
    // pass unchecked: U+1F600 arrives as D83D DE00 and both halves are skipped.
    if (U16_IS_SURROGATE(unit) || FontHasCharacter(font, unit)) continue;
    std::string character;
    icu::UnicodeString(unit).toUTF8String(character);
    VLOG_WARNING_FORMAT("Unsupported character {0} ({1}) in text \"{2}\"", character, static_cast<int>(unit), text);
    // The default font is returned without checking it for the character, and may be null.
    return DefaultFont();
  }
  return font;
}

}  // namespace Velmora::Utility
