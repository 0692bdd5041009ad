/*
 * Turns a UTF-8 string, with optional rich text tags, into positioned glyph quads and line
 * records. Text is first parsed into characters that each carry colour, style and size; a layout
 * run then measures them through the font, breaks them into lines, stacks the lines, drops those
 * that do not fit when truncating, and places the quads by anchor and pivot. The run works in
 * pixels, canvas units times the scale factor, and divides its results back. Best fit repeats the
 * run at trial sizes, and the preferred sizes come from the same run without truncation.
 */
#include "engine/render/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/mathf.h"

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  const char* hex;
};

// The colour names the original engine's rich text understands.
constexpr NamedColor kNamedColors[] = {
    {"aqua", "#00ffff"},   {"black", "#000000"},     {"blue", "#0000ff"},   {"brown", "#a52a2a"},
    {"cyan", "#00ffff"},   {"darkblue", "#0000a0"},  {"fuchsia", "#ff00ff"}, {"green", "#008000"},
    {"grey", "#808080"},   {"lightblue", "#add8e6"}, {"lime", "#00ff00"},   {"magenta", "#ff00ff"},
    {"maroon", "#800000"}, {"navy", "#000080"},      {"olive", "#808000"},  {"orange", "#ffa500"},
    {"purple", "#800080"}, {"red", "#ff0000"},       {"silver", "#c0c0c0"}, {"teal", "#008080"},
    {"white", "#ffffff"},  {"yellow", "#ffff00"},
};

std::optional<Color> ParseColorValue(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (!value.empty() && value.front() == '#') return Color::FromHex(value);
  for (const NamedColor& named : kNamedColors) {
    if (named.name == value) return Color::FromHex(named.hex);
  }
  return std::nullopt;
}

std::optional<int> ParseSizeValue(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  // Four digits at most, so the sum below cannot overflow; 9999 is the largest result and 0 is
  // refused.
  if (value.empty() || value.size() > 4) return std::nullopt;
  int size = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    size = size * 10 + (c - '0');
  }
  return size > 0 ? std::optional<int>(size) : std::nullopt;
}

FontStyle Combine(bool bold, bool italic) {
  if (bold && italic) return FontStyle::BoldAndItalic;
  if (bold) return FontStyle::Bold;
  if (italic) return FontStyle::Italic;
  return FontStyle::Normal;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0'; }

// Drawn as nothing and taking no room: direction marks, joiners, the byte order mark (which
// Arabic shaping leaves behind in lam-alef ligatures) and carriage returns.
bool IsInvisible(char32_t c) {
  return c == U'\r' || (c >= U'\u200B' && c <= U'\u200F') || c == U'\uFEFF' || (c >= U'\u202A' && c <= U'\u202E') ||
         (c >= U'\u2066' && c <= U'\u2069');
}

// Clamped in floating point first, so no size and scale can overflow the rounding.
int PixelSize(int size, float scale) {
  // 14 at scale 1.5 gives 21, 9999 at scale 1 gives 512, and 1 at scale 0.2 rounds to 0 and is
  // raised to 1.
  const float pixels = Mathf::Min(static_cast<float>(size) * scale, static_cast<float>(Font::kMaxPixelSize));
  return Font::ClampPixelSize(Mathf::Max(1, static_cast<int>(std::lround(pixels))));
}

// One entry per parsed character, including those that draw nothing, so indices match the parsed
// text. Advance is in pixels.
struct Measured {
  StyledCharacter styled;
  int pixelSize = 0;
  FontStyle style = FontStyle::Normal;
  float advance = 0.0f;
  bool drawable = false;
};

struct LineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;  // exclusive
};

struct Pass {
  std::vector<Measured> characters;
  std::vector<LineSpan> spans;
};

// Breaks measured characters into lines no wider than maxWidth pixels (infinite: no wrap).
std::vector<LineSpan> BreakLines(const std::vector<Measured>& characters, float maxWidth) {
  // Greedy wrap. With 10 px characters and a 50 px limit, "aaa bbb" overflows at the second b: the
  // first line is {0, 3}, the space is skipped and the next line starts at 4.
  std::vector<LineSpan> spans;
  std::size_t lineStart = 0;
  float pen = 0.0f;
  constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);
  std::size_t runStart = kNoRun;  // first space of the latest space run on this line
  std::size_t runEnd = 0;               // last space of that run
  bool previousWasSpace = false;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i].styled.character;
    if (c == U'\n') {
      spans.push_back({lineStart, i});
      lineStart = i + 1;
      pen = 0.0f;
      runStart = kNoRun;
      previousWasSpace = false;
      continue;
    }
    const float advance = characters[i].advance;
    // Spaces add width but do not trigger a wrap themselves; they may hang past the limit until
    // another character follows.
    if (IsSpace(c)) {
      if (!previousWasSpace) runStart = i;
      runEnd = i;
      previousWasSpace = true;
      pen += advance;
      continue;
    }
    previousWasSpace = false;
    // The index test keeps at least one character on a wrapped line, so a limit narrower than a
    // glyph does not produce empty lines.
    if (pen + advance > maxWidth && i > lineStart) {
      // A run at the very start of the line is indentation; breaking there would leave an empty
      // line, so the word is split instead.
      if (runStart != kNoRun && runStart > lineStart) {
        spans.push_back({lineStart, runStart});
        lineStart = runEnd + 1;
      } else {
        spans.push_back({lineStart, i});
        lineStart = i;
      }
      pen = 0.0f;
      // Characters already passed over since the break now belong to the new line, so their widths
      // are counted again.
      for (std::size_t k = lineStart; k < i; ++k) pen += characters[k].advance;
      runStart = kNoRun;
    }
    pen += advance;
  }
  spans.push_back({lineStart, characters.size()});
  return spans;
}

// Trailing spaces do not count, so they do not shift centred or right-aligned lines.
float LineWidth(const std::vector<Measured>& characters, const LineSpan& span) {
  std::size_t end = span.end;
  while (end > span.begin && IsSpace(characters[end - 1].styled.character)) --end;
  float width = 0.0f;
  for (std::size_t i = span.begin; i < end; ++i) width += characters[i].advance;
  return width;
}

struct Options {
  int baseSize = 14;
  bool wrap = true;
  bool truncate = true;
  Vector2 extents;  // canvas units, 0 = unlimited
};

TextLayoutResult Run(const std::vector<StyledCharacter>& styled, const TextGenerationSettings& settings,
                     const Options& options) {
  TextLayoutResult result;
  result.fontSizeUsed = options.baseSize;
  Font* font = settings.font.get();
  if (font == nullptr || styled.empty()) return result;
  const float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
  const int basePixels = PixelSize(options.baseSize, scale);

  std::vector<Measured> characters;
  characters.reserve(styled.size());
  CharacterInfo info;
  for (const StyledCharacter& character : styled) {
    Measured measured;
    measured.styled = character;
    measured.pixelSize = character.size > 0 ? PixelSize(character.size, scale) : basePixels;
    measured.style = character.style;
    const char32_t c = character.character == U'\t' ? U' ' : character.character;
    if (c != U'\n' && !IsInvisible(c) && font->GetCharacterInfo(c, info, measured.pixelSize, measured.style)) {
      measured.advance = info.advance;
      measured.drawable = !IsSpace(c) && info.glyphWidth() > 0 && info.glyphHeight() > 0;
    }
    characters.push_back(measured);
  }

  const float width = options.extents.x * scale;
  const float height = options.extents.y * scale;
  const float maxWidth = options.wrap && width > 0.0f ? width : std::numeric_limits<float>::infinity();
  const std::vector<LineSpan> spans = BreakLines(characters, maxWidth);

  // Vertical metrics per line, measured down from the top of the block.
  struct LineMetrics {
    float width = 0.0f;
    float height = 0.0f;
    float baselineDepth = 0.0f;
    float bottomDepth = 0.0f;
  };
  std::vector<LineMetrics> metrics;
  float previousBaseline = 0.0f;
  for (std::size_t l = 0; l < spans.size(); ++l) {
    int largest = 0;
    for (std::size_t i = spans[l].begin; i < spans[l].end; ++i) largest = Mathf::Max(largest, characters[i].pixelSize);
    if (largest == 0) largest = basePixels;
    LineMetrics line;
    line.width = LineWidth(characters, spans[l]);
    line.height = font->lineHeight(largest);
    // The first baseline lies one ascent below the top; line spacing applies from the second line
    // on. With height 23, ascent 18 and spacing 1, baselines fall at 18 and 41 and bottoms at 23
    // and 46.
    line.baselineDepth = l == 0 ? font->ascent(largest) : previousBaseline + line.height * settings.lineSpacing;
    line.bottomDepth = line.baselineDepth + (line.height - font->ascent(largest));
    previousBaseline = line.baselineDepth;
    metrics.push_back(line);
  }
  std::size_t visible = metrics.size();
  if (options.truncate && height > 0.0f) {
    // A line shows only when all of it fits, as in the original engine.
    constexpr float kSlack = 0.01f;
    // Counting stops at the first line that does not fit: with bottoms at 23 and 46, a height of
    // 40 shows one.
    visible = 0;
    while (visible < metrics.size() && metrics[visible].bottomDepth <= height + kSlack) ++visible;
    result.truncated = visible < metrics.size();
  }

  float blockWidth = 0.0f;
  for (std::size_t l = 0; l < visible; ++l) blockWidth = Mathf::Max(blockWidth, metrics[l].width);
  const float blockHeight = visible > 0 ? metrics[visible - 1].bottomDepth : 0.0f;

  // The enum runs row by row, so MiddleRight (5) gives column 2 and row 1.
  const int anchor = static_cast<int>(settings.textAnchor);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  // The origin is the pivot: at (0.5, 0.5) a 200 by 50 px rectangle has its left at -100 and its
  // top at 25.
  const float left = -settings.pivot.x * width;
  const float top = (1.0f - settings.pivot.y) * height;
  // With a height of 0 the offset turns negative, so middle text centres on the origin and lower
  // text ends there.
  const float verticalOffset = row == 0 ? 0.0f : row == 1 ? (height - blockHeight) / 2.0f : height - blockHeight;

  // Glyphs are all in the atlas now, so their uv stay put while the quads are written.
  for (std::size_t l = 0; l < visible; ++l) {
    const LineMetrics& line = metrics[l];
    const float horizontalOffset = column == 0 ? 0.0f : column == 1 ? (width - line.width) / 2.0f : width - line.width;
    const float baseline = top - verticalOffset - line.baselineDepth;
    TextLine out;
    out.width = line.width / scale;
    out.height = line.height / scale;
    out.baseline = baseline / scale;
    out.quadStart = static_cast<int>(result.quads.size());
    float pen = left + horizontalOffset;
    for (std::size_t i = spans[l].begin; i < spans[l].end; ++i) {
      const Measured& character = characters[i];
      // Looked up again, not kept from the measuring loop, because a later glyph there may have
      // grown the atlas and changed the coordinates.
      if (character.drawable &&
          font->GetCharacterInfo(character.styled.character, info, character.pixelSize, character.style)) {
        GlyphQuad quad;
        quad.min = Vector2(pen + info.minX, baseline + info.minY) / scale;
        quad.max = Vector2(pen + info.maxX, baseline + info.maxY) / scale;
        quad.uvMin = info.uvBottomLeft;
        quad.uvMax = info.uvTopRight;
        quad.color = Color32(character.styled.color);
        quad.character = character.styled.character;
        quad.line = static_cast<int>(l);
        result.quads.push_back(quad);
      }
      pen += character.advance;
    }
    out.quadCount = static_cast<int>(result.quads.size()) - out.quadStart;
    result.lines.push_back(out);
  }
  result.size = Vector2(blockWidth, blockHeight) / scale;
  return result;
}

// Width is checked as well as truncation, since text that does not wrap, or a single glyph wider
// than the rectangle, overflows sideways without being truncated. The slack absorbs rounding.
bool Fits(const TextLayoutResult& result, Vector2 extents) {
  constexpr float kSlack = 0.01f;
  return !result.truncated && result.size.x <= extents.x + kSlack && result.size.y <= extents.y + kSlack;
}

}  // namespace

std::vector<StyledCharacter> TextLayout::Parse(std::string_view text, const TextGenerationSettings& settings) {
  const std::u32string decoded = Font::DecodeUtf8(text);
  std::vector<StyledCharacter> out;
  out.reserve(decoded.size());
  const bool baseBold = settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
  const bool baseItalic = settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;
  // Depths and stacks let tags nest: a closing tag returns to the value outside it. Bold and
  // italic of the base style cannot be closed by a tag.
  int boldDepth = 0;
  int italicDepth = 0;
  std::vector<Color> colors;
  std::vector<int> sizes;

  for (std::size_t i = 0; i < decoded.size(); ++i) {
    if (settings.richText && decoded[i] == U'<') {
      const std::size_t close = decoded.find(U'>', i + 1);
      const std::size_t nextOpen = decoded.find(U'<', i + 1);
      // Another '<' before the '>' means this one is plain text, so in "a < b <b>" the first sign
      // is printed and the second opens a tag.
      if (close != std::u32string::npos && (nextOpen == std::u32string::npos || nextOpen > close)) {
        // Tags are ASCII; anything else cannot be a tag.
        std::string tag;
        bool ascii = true;
        for (std::size_t k = i + 1; k < close; ++k) {
          if (decoded[k] > 0x7F) ascii = false;
          tag.push_back(static_cast<char>(decoded[k]));
        }
        // Stays false for unknown tags, bad values and closing tags with nothing open; the '<' is
        // then emitted as text and the rest follows it.
        bool consumed = false;
        if (ascii) {
          const std::string_view view(tag);
          if (view == "b") {
            ++boldDepth, consumed = true;
          } else if (view == "/b" && boldDepth > 0) {
            --boldDepth, consumed = true;
          } else if (view == "i") {
            ++italicDepth, consumed = true;
          } else if (view == "/i" && italicDepth > 0) {
            --italicDepth, consumed = true;
          } else if (view.starts_with("color=")) {
            if (auto color = ParseColorValue(view.substr(6))) colors.push_back(*color), consumed = true;
          } else if (view == "/color" && !colors.empty()) {
            colors.pop_back(), consumed = true;
          } else if (view.starts_with("size=")) {
            if (auto size = ParseSizeValue(view.substr(5))) sizes.push_back(*size), consumed = true;
          } else if (view == "/size" && !sizes.empty()) {
            sizes.pop_back(), consumed = true;
          }
        }
        if (consumed) {
          i = close;
          continue;
        }
      }
    }
    StyledCharacter character;
    character.character = decoded[i];
    if (colors.empty()) {
      character.color = settings.color;
    } else {
      character.color = colors.back();
      // Tags replace the colour but keep the overall fade: an opaque tag under a base alpha of 0.5
      // draws at 0.5.
      character.color.a *= settings.color.a;
    }
    character.style = Combine(baseBold || boldDepth > 0, baseItalic || italicDepth > 0);
    // 0 stands for the base size, which Run fills in; best fit therefore resizes untagged
    // characters and leaves tagged ones as they are.
    character.size = sizes.empty() ? 0 : sizes.back();
    out.push_back(character);
  }
  return out;
}

TextLayoutResult TextLayout::Generate(std::string_view text, const TextGenerationSettings& settings) {
  const std::vector<StyledCharacter> styled = Parse(text, settings);
  Options options;
  options.baseSize = settings.fontSize;
  options.wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  options.truncate = settings.verticalOverflow == VerticalWrapMode::Truncate;
  options.extents = settings.generationExtents;
  // Best fit needs a rectangle limited both ways, as a zero extent means unlimited.
  const bool canFit = settings.resizeTextForBestFit && settings.generationExtents.x > 0.0f &&
                      settings.generationExtents.y > 0.0f;
  if (!canFit) return Run(styled, settings, options);

  // The largest size in range whose whole text fits the rectangle; the smallest when none does.
  int low = Mathf::Max(1, Mathf::Min(settings.resizeTextMinSize, settings.resizeTextMaxSize));
  int high = Mathf::Max(low, settings.resizeTextMaxSize);
  Options trial = options;
  // Truncation is forced on so that lines past the height are reported, whatever the caller's
  // overflow mode.
  trial.truncate = true;
  int best = low;
  // Binary search, which takes it that a smaller size fits when a larger one does: for 10 to 40 it
  // tries 25, then 33 or 17. Each trial rasterises glyphs not yet cached into the atlas.
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    trial.baseSize = middle;
    if (Fits(Run(styled, settings, trial), settings.generationExtents)) {
      best = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  options.baseSize = best;
  return Run(styled, settings, options);
}

// Without wrapping, lines end at newlines alone, so this is the widest of them in canvas units;
// the extents are ignored.
float TextLayout::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
  Options options;
  options.baseSize = settings.fontSize;
  options.wrap = false;
  options.truncate = false;
  return Run(Parse(text, settings), settings, options).size.x;
}

float TextLayout::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
  Options options;
  options.baseSize = settings.fontSize;
  options.wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  options.truncate = false;
  // The width still decides the wrapping, while the zero height sets no limit, so the result is
  // the full block.
  options.extents = {settings.generationExtents.x, 0.0f};
  return Run(Parse(text, settings), settings, options).size.y;
}

}  // namespace engine
