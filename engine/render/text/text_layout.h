#pragma once
// Lays text out the way the original engine's UI text generator does, for Text (and any other
// user of a Font): UTF-8 in, rich-text tags parsed into styled characters, lines broken at
// spaces to fit a width (a word longer than the width breaks between characters), aligned in
// a rectangle, cut to its height, or shrunk to fit (best fit). Out come glyph quads in the
// rectangle's local space, ready for a renderer, and the block's size.
//
// Glyphs are sized in pixels (font size × scaleFactor, rounded) so text stays crisp on any
// canvas scale; everything returned is in canvas units again.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/render/text/font.h"
#include "engine/render/text/text_anchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
  std::shared_ptr<Font> font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  Color color = Color::white;
  float lineSpacing = 1.0f;
  bool richText = true;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  // The rectangle's size in canvas units; 0 on an axis means unlimited on that axis.
  Vector2 generationExtents;
  Vector2 pivot{0.5f, 0.5f};
  // Screen pixels per canvas unit.
  float scaleFactor = 1.0f;
};

// One character after rich-text parsing. size 0 means the settings' (or best fit's) size;
// a <size=n> tag gives an explicit one.
struct StyledCharacter {
  char32_t character = 0;
  Color color;
  FontStyle style = FontStyle::Normal;
  int size = 0;
};

struct GlyphQuad {
  Vector2 min;
  Vector2 max;
  Vector2 uvMin;
  Vector2 uvMax;
  Color32 color;
  char32_t character = 0;
  int line = 0;
};

struct TextLine {
  float width = 0.0f;     // without trailing spaces
  float height = 0.0f;    // the font's line height at the line's largest size
  float baseline = 0.0f;  // y in the rectangle's local space
  int quadStart = 0;
  int quadCount = 0;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;  // the visible ones
  Vector2 size;                 // widest visible line × height of the visible lines
  int fontSizeUsed = 0;         // the best-fit size, or the settings' size
  bool truncated = false;       // lines were cut off at the bottom
};

class TextLayout {
 public:
  // Tags: <b> <i> <size=n> <color=#rrggbb[aa]> <color=name> (with or without quotes) and
  // their closers. Unknown or unbalanced tags stay in the text as written.
  static std::vector<StyledCharacter> Parse(std::string_view text, const TextGenerationSettings& settings);
  static TextLayoutResult Generate(std::string_view text, const TextGenerationSettings& settings);
  // Width of the longest line without wrapping, in canvas units.
  static float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  // Height when wrapped to the settings' width, without cutting, in canvas units.
  static float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);
};

}  // namespace engine
