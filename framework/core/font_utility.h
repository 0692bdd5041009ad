#pragma once
// Picks a font that can draw a text: the label's own font when it has every character, the
// built-in default font (with its Hangul, Arabic and Hebrew fallbacks) otherwise. Main thread
// only, like the fonts themselves.
#include <memory>
#include <string_view>

#include "engine/render/text/font.h"

namespace Velmora::Utility {

class FontUtility {
 public:
  // engine::Font::GetDefault(), loaded on the first call after start or after a null was set.
  // Null (logged by the engine) while the packaged font is missing.
  static std::shared_ptr<engine::Font> DefaultFont();
  static void SetDefaultFont(std::shared_ptr<engine::Font> font);

  // Tab, line feed, carriage return, delete, no-break space and the right single quotation
  // mark count as present in every font (layout handles them without a glyph); otherwise the
  // font or one of its fallbacks decides. A null font has no other character.
  static bool FontHasCharacter(const std::shared_ptr<engine::Font>& font, char32_t character);

  // The font when it has every UTF-16 unit of the text (surrogates are not checked), else
  // DefaultFont() after a warning naming the first missing character only.
  static std::shared_ptr<engine::Font> ValidateText(const std::shared_ptr<engine::Font>& font, std::string_view text);
};

}  // namespace Velmora::Utility
