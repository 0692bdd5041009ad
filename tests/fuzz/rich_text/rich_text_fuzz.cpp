// Rich text as a translator, a remote configuration or a player's name may bring it: the first
// eight bytes choose the layout settings (size, canvas scale, wrap, truncation, best fit, the
// rectangle), the rest is the text, laid out with the built-in font and its fallbacks.
// Besides crashes and sanitizer reports, these properties are checked:
//  - every glyph quad is finite and no glyph is made larger than the largest pixel size;
//  - a layout never has more quads than the text has characters;
//  - with rich text off, the parse keeps every character of the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/debug.h"
#include "engine/render/text/font.h"
#include "engine/render/text/text_layout.h"

namespace {

std::shared_ptr<engine::Font> g_font;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "rich_text fuzz: property broken: %s\n", what);
    std::abort();
  }
}

bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetStderrEnabled(false);
  g_font = engine::Font::GetDefault();
  if (!g_font) {
    std::fprintf(stderr, "rich_text fuzz: the packaged default font is missing\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kSettingsBytes = 8;
  if (size < kSettingsBytes) return 0;
  engine::TextGenerationSettings settings;
  settings.font = g_font;
  settings.fontSize = 1 + data[0] % 200;
  settings.scaleFactor = 0.25f + static_cast<float>(data[1]) / 16.0f;
  settings.richText = (data[2] & 1) == 0;
  settings.horizontalOverflow = (data[2] & 2) != 0 ? engine::HorizontalWrapMode::Overflow : engine::HorizontalWrapMode::Wrap;
  settings.verticalOverflow = (data[2] & 4) != 0 ? engine::VerticalWrapMode::Overflow : engine::VerticalWrapMode::Truncate;
  settings.resizeTextForBestFit = (data[2] & 8) != 0;
  settings.fontStyle = static_cast<engine::FontStyle>((data[2] >> 4) & 3);
  settings.resizeTextMinSize = 1 + data[3] % 64;
  settings.resizeTextMaxSize = settings.resizeTextMinSize + data[4] % 128;
  settings.generationExtents = {static_cast<float>(data[5]) * 4.0f, static_cast<float>(data[6]) * 4.0f};
  settings.lineSpacing = static_cast<float>(data[7]) / 64.0f;
  const std::string_view text(reinterpret_cast<const char*>(data + kSettingsBytes), size - kSettingsBytes);

  const engine::TextLayoutResult result = engine::TextLayout::Generate(text, settings);
  const auto characters = engine::Font::DecodeUtf8(text);
  Check(result.quads.size() <= characters.size(), "more quads than characters");
  const float largest = static_cast<float>(2 * engine::Font::kMaxPixelSize);
  for (const auto& quad : result.quads) {
    Check(Finite(quad.min) && Finite(quad.max) && Finite(quad.uvMin) && Finite(quad.uvMax), "a quad is not finite");
    Check((quad.max.y - quad.min.y) * settings.scaleFactor <= largest, "a glyph is larger than the largest pixel size");
  }
  Check(Finite(result.size), "the layout's size is not finite");

  settings.richText = false;
  Check(engine::TextLayout::Parse(text, settings).size() == characters.size(), "plain text lost characters");
  return 0;
}
