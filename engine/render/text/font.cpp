/*
 * Turns characters into glyph images packed in one atlas texture per font, and reports their
 * metrics and texture coordinates. A lookup tries the glyph cache; on a miss it finds a font that
 * has the character, here or among the fallbacks, renders it through FreeType, packs the bitmap
 * onto a shelf of the atlas and caches its place. When room runs out the atlas doubles, and cached
 * pixel positions stay valid because texture coordinates are worked out on each lookup. A face's
 * pixel size is shared state, so it is set before each glyph is loaded.
 */
#include "engine/render/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <cstdio>

#include "engine/core/debug.h"
#include "engine/platform/application.h"

namespace engine {
namespace {

constexpr int kInitialAtlasSize = 256;
constexpr int kMaxAtlasSize = 4096;
constexpr int kGlyphPadding = 1;
// Fallback chains are short; the limit only stops a font that lists itself, directly or not.
constexpr int kMaxFallbackDepth = 4;
// FreeType's own synthetic slant (FT_GlyphSlot_Oblique), about 12 degrees.
constexpr FT_Fixed kObliqueShear = 0x0366A;

// One FreeType library for every face; each face keeps it alive, so the order in which static
// fonts are destroyed at exit does not matter.
std::shared_ptr<FT_LibraryRec_> SharedLibrary() {
  static std::weak_ptr<FT_LibraryRec_> shared;
  if (auto library = shared.lock()) return library;
  FT_Library raw = nullptr;
  if (FT_Init_FreeType(&raw) != 0) return nullptr;
  std::shared_ptr<FT_LibraryRec_> library(raw, [](FT_Library l) { FT_Done_FreeType(l); });
  shared = library;
  return library;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

float Scaled(long fontUnits, int size, int unitsPerEm) {
  return static_cast<float>(fontUnits) * static_cast<float>(size) / static_cast<float>(unitsPerEm);
}

std::string CodePoint(char32_t character) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldAndItalic; }
bool IsItalic(FontStyle style) { return style == FontStyle::Italic || style == FontStyle::BoldAndItalic; }

}  // namespace

// Owns one FreeType face with the buffer and library it depends on. The destructor body runs
// before the members are destroyed, so FT_Done_Face still finds both alive.
struct Font::Face {
  std::shared_ptr<FT_LibraryRec_> library;
  std::vector<std::uint8_t> bytes;  // FreeType reads from this buffer for the face's lifetime
  FT_Face face = nullptr;
  int currentSize = 0;

  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
  }

  static std::unique_ptr<Face> Open(std::vector<std::uint8_t> bytes, const std::string& what) {
    auto result = std::make_unique<Face>();
    result->library = SharedLibrary();
    if (!result->library) {
      Debug::LogError("Font: FreeType failed to start; cannot load " + what);
      return nullptr;
    }
    // The bytes move in before the face is created, because FreeType keeps the pointer it is given
    // here.
    result->bytes = std::move(bytes);
    FT_Error error = FT_New_Memory_Face(result->library.get(), result->bytes.data(),
                                        static_cast<FT_Long>(result->bytes.size()), 0, &result->face);
    if (error != 0 || result->face == nullptr) {
      result->face = nullptr;
      Debug::LogError("Font: " + what + " is not a font FreeType can read (error " + std::to_string(error) +
                      "); use a TrueType or OpenType file");
      return nullptr;
    }
    if (!FT_IS_SCALABLE(result->face)) {
      Debug::LogError("Font: " + what + " has only bitmap strikes; use a scalable TrueType or OpenType font");
      return nullptr;
    }
    FT_Select_Charmap(result->face, FT_ENCODING_UNICODE);
    return result;
  }

  bool Has(char32_t character) const { return FT_Get_Char_Index(face, character) != 0; }

  // Skips FreeType when the size is unchanged. The size is recorded after success, so a failed one
  // is tried again. Width 0 means the same as the height.
  bool SetSize(int size) {
    if (currentSize == size) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    currentSize = size;
    return true;
  }
};

// Defined here because the unique_ptr members need Face to be a complete type when they are
// destroyed.
Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFromFile(const std::filesystem::path& path) {
  std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path);
  if (!bytes) {
    Debug::LogError("Font: cannot read font file '" + path.string() + "'; check that it is installed and packaged");
    return nullptr;
  }
  return LoadFromMemory(std::move(*bytes), path.stem().string());
}

std::shared_ptr<Font> Font::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string name) {
  std::unique_ptr<Face> face = Face::Open(std::move(bytes), "'" + name + "'");
  if (!face) return nullptr;
  std::shared_ptr<Font> font(new Font());
  font->name_ = std::move(name);
  font->regular_ = std::move(face);
  font->atlas_ = std::make_shared<Texture2D>(kInitialAtlasSize, kInitialAtlasSize, "Font Texture (" + font->name_ + ")");
  font->atlas_->wrapMode = TextureWrapMode::Clamp;
  return font;
}

std::shared_ptr<Font> Font::GetDefault() {
  static std::shared_ptr<Font> cached;
  // Filled on success alone, so a call after a failure tries the files again.
  if (cached) return cached;
  const std::filesystem::path folder = std::filesystem::path(Application::packagedFilesPath()) / "resources" / "fonts";
  std::shared_ptr<Font> font = LoadFromFile(folder / "Arial.ttf");
  if (!font) {
    Debug::LogError("Font: the built-in font resources/fonts/Arial.ttf is missing from the packaged files; "
                    "build the packaged_files target (it copies Liberation Sans there)");
    return nullptr;
  }
  font->name_ = "Arial";
  if (std::filesystem::exists(folder / "LiberationSans-Bold.ttf")) font->LoadBoldFace(folder / "LiberationSans-Bold.ttf");
  // List order is search order: a character in both files comes from the first.
  for (const char* file : {"NanumGothic.ttf", "DejaVuSans.ttf"}) {
    if (!std::filesystem::exists(folder / file)) {
      Debug::LogWarning(std::string("Font: fallback font resources/fonts/") + file +
                        " is missing; Hangul, Arabic or Hebrew text may show gaps");
      continue;
    }
    if (auto fallback = LoadFromFile(folder / file)) font->fallbackFonts.push_back(std::move(fallback));
  }
  cached = font;
  return cached;
}

int Font::unitsPerEm() const { return regular_->face->units_per_EM; }

bool Font::LoadBoldFace(const std::filesystem::path& path) {
  std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path);
  if (!bytes) {
    Debug::LogError("Font: cannot read bold face '" + path.string() + "' for '" + name_ + "'; bold stays synthesised");
    return false;
  }
  std::unique_ptr<Face> face = Face::Open(std::move(*bytes), "bold face '" + path.string() + "'");
  if (!face) return false;
  // Replaced after the new face has opened, so a failure above leaves the old face and its glyphs
  // in use. Glyphs dropped below keep their atlas pixels occupied, since the packer does not
  // reclaim space.
  bold_ = std::move(face);
  // Bold glyphs rasterised so far came from the synthesised outline.
  std::erase_if(glyphs_, [](const auto& entry) { return IsBold(entry.first.style); });
  return true;
}

bool Font::HasOwnCharacter(char32_t character) const { return regular_->Has(character); }

bool Font::HasCharacter(char32_t character) const { return FontFor(character) != nullptr; }

// Depth-first search. A font at the depth limit is still asked for its own glyphs, but its
// fallbacks are not, so with a limit of 4 a chain reaches five fonts including this one.
const Font* Font::FontFor(char32_t character, int depth) const {
  if (regular_->Has(character)) return this;
  if (depth >= kMaxFallbackDepth) return nullptr;
  for (const auto& fallback : fallbackFonts) {
    if (!fallback || fallback.get() == this) continue;
    if (const Font* found = fallback->FontFor(character, depth + 1)) return found;
  }
  return nullptr;
}

float Font::lineHeight(int size) const {
  if (size <= 0) size = kImportSize;
  return Scaled(regular_->face->height, size, unitsPerEm());
}

float Font::ascent(int size) const {
  if (size <= 0) size = kImportSize;
  return Scaled(regular_->face->ascender, size, unitsPerEm());
}

float Font::descent(int size) const {
  if (size <= 0) size = kImportSize;
  return Scaled(regular_->face->descender, size, unitsPerEm());
}

bool Font::GetCharacterInfo(char32_t character, CharacterInfo& info, int size, FontStyle style) {
  if (size <= 0) size = kImportSize;
  // Clamped before the key is built, so requests for 600 px and 512 px share one cached glyph.
  size = ClampPixelSize(size);
  const GlyphKey key{character, size, style};
  auto cached = glyphs_.find(key);
  if (cached == glyphs_.end()) {
    const Font* source = FontFor(character);
    if (source == nullptr) {
      info = CharacterInfo{};
      return false;
    }
    CharacterInfo fresh;
    if (!Rasterise(*source, character, size, style, fresh)) {
      info = CharacterInfo{};
      return false;
    }
    // Rasterise stored the entry under this same key when it succeeded, so the lookup finds it.
    cached = glyphs_.find(key);
  }
  info = cached->second.info;
  // uv follows the atlas size of the moment, so glyphs placed before a growth stay right.
  const float atlasWidth = static_cast<float>(atlas_->width());
  const float atlasHeight = static_cast<float>(atlas_->height());
  // A glyph at atlasX 64 has u = 0.25 in a 256 px atlas and 0.125 after it doubles to 512.
  info.uvBottomLeft = {cached->second.atlasX / atlasWidth, cached->second.atlasY / atlasHeight};
  info.uvTopRight = {(cached->second.atlasX + info.glyphWidth()) / atlasWidth,
                     (cached->second.atlasY + info.glyphHeight()) / atlasHeight};
  return true;
}

void Font::RequestCharactersInTexture(std::u32string_view characters, int size, FontStyle style) {
  CharacterInfo ignored;
  for (char32_t character : characters) GetCharacterInfo(character, ignored, size, style);
}

void Font::RequestCharactersInTexture(std::string_view utf8, int size, FontStyle style) {
  RequestCharactersInTexture(DecodeUtf8(utf8), size, style);
}

// Renders with the source font's face but packs and caches into this font. Nothing is cached on
// failure, so the next lookup tries again and logs again.
bool Font::Rasterise(const Font& source, char32_t character, int size, FontStyle style, CharacterInfo& info) {
  const bool useBoldFace = IsBold(style) && source.bold_ != nullptr && source.bold_->Has(character);
  Face& face = useBoldFace ? *source.bold_ : *source.regular_;
  if (!face.SetSize(size)) {
    Debug::LogError("Font: '" + source.name_ + "' cannot be sized to " + std::to_string(size) + " px");
    return false;
  }
  const FT_UInt glyphIndex = FT_Get_Char_Index(face.face, character);
  // NO_BITMAP makes fonts with embedded strikes deliver an outline, which the bold and slant steps
  // need; NO_HINTING keeps the shape in line with the unhinted advance.
  if (FT_Load_Glyph(face.face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
    Debug::LogError("Font: '" + source.name_ + "' failed to load the glyph for " + CodePoint(character));
    return false;
  }
  FT_GlyphSlot slot = face.face->glyph;
  // 16.16 fixed point, unhinted.
  float advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (IsBold(style) && !useBoldFace) {
      // FreeType's synthetic-bold strength: 1/24 em, which also widens the advance.
      const FT_Pos strength = FT_MulFix(face.face->units_per_EM, face.face->size->metrics.y_scale) / 24;
      // The strength is in 26.6 units: a 24 px em is 1536, and 1536 / 24 = 64 is one pixel, so the
      // advance grows by 1.
      FT_Outline_Embolden(&slot->outline, strength);
      advance += static_cast<float>(strength) / 64.0f;
    }
    if (IsItalic(style)) {
      // Shifts each point right by about 0.21 of its height, so one 100 px above the baseline
      // moves 21 px. The advance is left as it is.
      FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  // The outline changes above must come first, as rendering turns the slot's outline into a
  // bitmap.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
    Debug::LogError("Font: '" + source.name_ + "' failed to rasterise " + CodePoint(character));
    return false;
  }
  const FT_Bitmap& bitmap = slot->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int height = static_cast<int>(bitmap.rows);

  CachedGlyph glyph;
  glyph.info.index = character;
  glyph.info.size = size;
  glyph.info.style = style;
  glyph.info.advance = advance;
  glyph.info.minX = slot->bitmap_left;
  glyph.info.maxX = slot->bitmap_left + width;
  glyph.info.maxY = slot->bitmap_top;
  // Pixels with y up: a top of 12 and 15 rows put the lower edge at -3, below the baseline.
  glyph.info.minY = slot->bitmap_top - height;
  // Blank glyphs such as a space take no atlas room but are still cached for their advance.
  if (width > 0 && height > 0) {
    if (!Place(width, height, glyph.atlasX, glyph.atlasY)) {
      Debug::LogError("Font: the glyph atlas of '" + name_ + "' is full at " + std::to_string(kMaxAtlasSize) +
                      " px; fewer sizes or styles per font are needed");
      return false;
    }
    // Read after Place, which may have resized the atlas and so changed its pixels and width.
    std::vector<Color32>& pixels = atlas_->MutablePixels();
    const int atlasWidth = atlas_->width();
    // Pitch, not width, separates rows in the buffer. With atlasY 20 and height 10, row 0 lands on
    // y 29 and row 9 on y 20.
    for (int row = 0; row < height; ++row) {
      // FreeType rows run top down; the atlas runs bottom up.
      const unsigned char* coverage = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      const int y = glyph.atlasY + height - 1 - row;
      for (int column = 0; column < width; ++column) {
        pixels[static_cast<std::size_t>(y) * atlasWidth + glyph.atlasX + column] = Color32(255, 255, 255, coverage[column]);
      }
    }
    atlas_->Apply();
  }
  info = glyph.info;
  glyphs_.emplace(GlyphKey{character, size, style}, glyph);
  return true;
}

// Shelf packing: glyphs go left to right, and the tallest one sets the shelf's height. The padding
// on the right and top keeps neighbours from bleeding into each other when sampled.
bool Font::Place(int width, int height, int& x, int& y) {
  const int paddedWidth = width + kGlyphPadding;
  const int paddedHeight = height + kGlyphPadding;
  while (true) {
    // The row is full, so a new shelf starts above the tallest glyph so far. On an empty shelf
    // this changes nothing and growth follows.
    if (shelfX_ + paddedWidth > atlas_->width()) {
      shelfY_ += shelfHeight_;
      shelfX_ = 0;
      shelfHeight_ = 0;
    }
    if (paddedWidth <= atlas_->width() && shelfY_ + paddedHeight <= atlas_->height()) break;
    if (atlas_->width() >= kMaxAtlasSize) return false;
    GrowAtlas();
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += paddedWidth;
  shelfHeight_ = std::max(shelfHeight_, paddedHeight);
  return true;
}

void Font::GrowAtlas() {
  const int oldWidth = atlas_->width();
  const int oldHeight = atlas_->height();
  std::vector<Color32> old = atlas_->GetPixels32();
  atlas_->Resize(oldWidth * 2, oldHeight * 2);
  std::vector<Color32>& pixels = atlas_->MutablePixels();
  for (int y = 0; y < oldHeight; ++y) {
    // Each row keeps its x and y under the new stride: from 256 to 512 wide, row 3 moves from
    // index 768 to 1536.
    std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(y) * oldWidth, oldWidth,
                pixels.begin() + static_cast<std::ptrdiff_t>(y) * oldWidth * 2);
  }
  // Shelves keep their places; the old width's shelves simply gain room on the right, which
  // the packer does not reuse (it only ever appends).
  atlas_->Apply();
  ++atlasGeneration_;
}

std::u32string Font::DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t value = 0;
    // Smallest value that needs this many bytes; a lower result is an overlong form, such as C0 80
    // for zero.
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, value = lead & 0x07, minimum = 0x10000;
    }
    // Length stays 0 for a stray continuation byte or a lead above F7, and the size test keeps the
    // loop from reading past the end.
    bool valid = length > 0 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = byte(i + k);
      if ((next & 0xC0) != 0x80) valid = false;
      // Each continuation byte adds six bits: E2 82 AC builds 0x2, 0x82, 0x20AC.
      value = (value << 6) | (next & 0x3F);
    }
    if (valid && (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(U'\uFFFD');
      // Stepping one byte lets decoding resume at once: E2 41 gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(value);
    i += length;
  }
  return out;
}

}  // namespace engine
