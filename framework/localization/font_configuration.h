#pragma once
// Per-font settings of the "localization" node, matched by the font's name.
#include <string>
#include <vector>

#include "framework/core/config_field_reader.h"

namespace Velmora::Localization {

struct FontConfiguration {
  std::string fontName{};
  // Added to the font's own line height (at its import size) when labels measure lines.
  float lineHeightOffset = 1.0f;
  // Languages this font is known not to draw; the label swaps to the default font for them
  // without scanning the translations.
  std::vector<std::string> unsupportedLanguages{};

  void ReadFields(Config::FieldReader& reader) {
    reader.Read("fontName", fontName);
    reader.Read("lineHeightOffset", lineHeightOffset);
    reader.Read("unsupportedLanguages", unsupportedLanguages);
  }
};

}  // namespace Velmora::Localization
