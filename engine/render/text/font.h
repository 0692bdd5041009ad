#pragma once
// A scalable font over FreeType, used the way the original engine's dynamic fonts are: metrics
// at any pixel size and style, glyphs rasterised on demand into one growing atlas texture
// that the GPU backend uploads whenever its version changes.
//
// Sizes are in pixels (em size). Advances come from the unhinted outlines (FreeType's linear
// advance), so layout does not drift with hinting rounding; glyph boxes are the rasterised
// bitmap's, in whole pixels. A font that lacks a character borrows it from its fallback fonts
// (depth first, in list order), rasterised into this font's atlas so one text draws from one
// texture. Bold uses the bold face file when one was loaded, otherwise the outline is
// emboldened; italic is always a slanted outline.
//
// Held by std::shared_ptr<Font>. Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/render/texture2d.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One glyph at one size and style. Box coordinates are pixels relative to the pen position
// on the baseline, y up. uv is the glyph's box in the atlas, valid until the atlas grows
// (Font::atlasGeneration changes).
struct CharacterInfo {
  char32_t index = 0;
  int size = 0;
  FontStyle style = FontStyle::Normal;
  float advance = 0.0f;
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  Vector2 uvBottomLeft;
  Vector2 uvTopRight;

  int bearing() const { return minX; }
  int glyphWidth() const { return maxX - minX; }
  int glyphHeight() const { return maxY - minY; }
};

class Font {
 public:
  // The size the original engine reports for an imported dynamic font; "the font's own size"
  // in layout formulas, and what size 0 means below.
  static constexpr int kImportSize = 16;
  // The largest glyph size in pixels. Larger requests (a <size=9999> tag) are drawn at this
  // size: a glyph of it fits the largest atlas dozens of times, and FreeType's cost to render
  // it stays bounded. Callers that lay text out clamp with ClampPixelSize first so their
  // metrics match the glyphs.
  static constexpr int kMaxPixelSize = 512;
  static constexpr int ClampPixelSize(int pixels) { return pixels < kMaxPixelSize ? pixels : kMaxPixelSize; }

  // Null (and a logged error) when the file is missing or is not a font FreeType reads.
  static std::shared_ptr<Font> LoadFromFile(const std::filesystem::path& path);
  static std::shared_ptr<Font> LoadFromMemory(std::vector<std::uint8_t> bytes, std::string name);
  // The built-in font that stands for "Arial.ttf": the packaged resources/fonts/Arial.ttf with
  // its bold face and the Hangul, Arabic and Hebrew fallbacks. Loaded once and shared; null
  // (and a logged error, again on each call) while the packaged font is missing.
  static std::shared_ptr<Font> GetDefault();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  bool dynamic() const { return true; }
  int fontSize() const { return kImportSize; }
  int unitsPerEm() const;

  // Replaces synthesised bold with a real bold face. Returns false (logged) when it does not load.
  bool LoadBoldFace(const std::filesystem::path& path);
  bool hasBoldFace() const { return bold_ != nullptr; }

  std::vector<std::shared_ptr<Font>> fallbackFonts;

  // This font or one of its fallbacks can draw the character.
  bool HasCharacter(char32_t character) const;
  // This font's own face has it, ignoring fallbacks.
  bool HasOwnCharacter(char32_t character) const;

  // Rasterises the glyph into the atlas when it is not there yet. False when neither this font
  // nor a fallback has the character (info is then reset). size <= 0 means fontSize().
  bool GetCharacterInfo(char32_t character, CharacterInfo& info, int size = 0, FontStyle style = FontStyle::Normal);
  void RequestCharactersInTexture(std::u32string_view characters, int size = 0, FontStyle style = FontStyle::Normal);
  void RequestCharactersInTexture(std::string_view utf8, int size = 0, FontStyle style = FontStyle::Normal);

  // Baseline-to-baseline distance at a pixel size (ascender − descender + line gap).
  float lineHeight(int size) const;
  float lineHeight() const { return lineHeight(kImportSize); }
  // Above the baseline, positive.
  float ascent(int size) const;
  // Below the baseline, negative.
  float descent(int size) const;

  // RGBA atlas: white glyphs with coverage in alpha. Starts small and doubles when full.
  const std::shared_ptr<Texture2D>& texture() const { return atlas_; }
  // Bumped whenever the atlas grows, which changes every glyph's uv.
  std::uint64_t atlasGeneration() const { return atlasGeneration_; }

  // Malformed sequences decode to U+FFFD, one per bad byte.
  static std::u32string DecodeUtf8(std::string_view utf8);

 private:
  struct Face;
  Font();

  // The face that draws the character: this font's or a fallback's; null when none has it.
  const Font* FontFor(char32_t character, int depth = 0) const;
  bool Rasterise(const Font& source, char32_t character, int size, FontStyle style, CharacterInfo& info);
  bool Place(int width, int height, int& x, int& y);
  void GrowAtlas();

  std::string name_;
  std::unique_ptr<Face> regular_;
  std::unique_ptr<Face> bold_;
  std::shared_ptr<Texture2D> atlas_;
  std::uint64_t atlasGeneration_ = 0;
  // Shelf packer state, in atlas pixels from the bottom.
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  struct GlyphKey {
    char32_t character = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    friend auto operator<=>(const GlyphKey&, const GlyphKey&) = default;
  };
  struct CachedGlyph {
    CharacterInfo info;
    int atlasX = 0;
    int atlasY = 0;
  };
  std::map<GlyphKey, CachedGlyph> glyphs_;
};

}  // namespace engine
