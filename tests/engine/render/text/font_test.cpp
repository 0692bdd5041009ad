/*
 * Checks glyph metrics, atlas pixels, fallback lookup, load failures and UTF-8 decoding of Font.
 * Expected metrics come from opening the same font files directly with FreeType and scaling their
 * design units to pixels. The fixtures set up a test world first, because the packaged font paths
 * depend on it. Atlas tests request a glyph and then look for its pixels where the returned uv
 * points.
 */
#include "engine/render/text/font.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/application.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// Asks Application for the folder on each call, so it needs the fixture's world to be set up.
std::filesystem::path PackagedFont(const std::string& file) {
  return std::filesystem::path(Application::packagedFilesPath()) / "resources" / "fonts" / file;
}

// Reads design-unit metrics straight from FreeType, apart from the Font class.
class RawFace {
 public:
  // ASSERT macros return from the function and cannot be used in a constructor, so failures are
  // recorded with EXPECT.
  explicit RawFace(const std::filesystem::path& path) {
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    EXPECT_EQ(FT_New_Face(library_, path.c_str(), 0, &face_), 0) << path;
  }
  ~RawFace() {
    // The face goes before the library, since closing the library also frees its faces. It is null
    // if the file did not open.
    if (face_ != nullptr) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  int unitsPerEm() const { return face_->units_per_EM; }
  int height() const { return face_->height; }
  int ascender() const { return face_->ascender; }
  // FT_LOAD_NO_SCALE gives design units and needs no pixel size to be set. Each load overwrites
  // the face's single glyph slot, so the advance is read at once.
  long advance(char32_t c) const {
    EXPECT_EQ(FT_Load_Char(face_, c, FT_LOAD_NO_SCALE), 0);
    return face_->glyph->advance.x;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Used directly by tests that load a font file of their own; DefaultFontTest adds the default
// font.
class FontTest : public ::testing::Test {
 protected:
  // Resets Application to the build's packaged files, whatever an earlier test configured.
  testsupport::TestWorld world{testsupport::TestWorldSettings{.dataDirectory = true}};
};

class DefaultFontTest : public FontTest {
 protected:
  void SetUp() override {
    font = Font::GetDefault();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use `font`
    // unchecked.
    ASSERT_NE(font, nullptr) << "build the packaged_files target";
  }
  std::shared_ptr<Font> font;
};

TEST_F(DefaultFontTest, AdvancesAndLineHeightAt32PixelsMatchTheFace) {
  RawFace raw(PackagedFont("Arial.ttf"));
  ASSERT_EQ(raw.unitsPerEm(), 2048);
  // Liberation Sans is metric-compatible with Arial: 'A' is 1366 units wide.
  EXPECT_EQ(raw.advance(U'A'), 1366);
  // Pixel size over units per em: 32 / 2048 = 0.015625 pixels per unit.
  const float pixelsPerUnit = 32.0f / raw.unitsPerEm();
  for (char32_t c : {U'A', U'W', U' '}) {
    CharacterInfo info;
    ASSERT_TRUE(font->GetCharacterInfo(c, info, 32));
    EXPECT_NEAR(info.advance, raw.advance(c) * pixelsPerUnit, 1e-3f) << static_cast<int>(c);
  }
  CharacterInfo a;
  font->GetCharacterInfo(U'A', a, 32);
  // 1366 * 0.015625 = 21.34375: the advance keeps its fraction and is not rounded to whole pixels.
  EXPECT_NEAR(a.advance, 21.34375f, 1e-4f);
  EXPECT_NEAR(font->lineHeight(32), raw.height() * pixelsPerUnit, 1e-3f);
  EXPECT_NEAR(font->ascent(32), raw.ascender() * pixelsPerUnit, 1e-3f);
  // Size 0 is the import size, as for the original engine's dynamic fonts.
  EXPECT_FLOAT_EQ(font->lineHeight(), font->lineHeight(Font::kImportSize));
}

TEST_F(DefaultFontTest, GlyphBoxesComeFromTheRasterisedBitmap) {
  CharacterInfo a;
  ASSERT_TRUE(font->GetCharacterInfo(U'A', a, 32));
  // A capital sits on the baseline and rises about 0.69 em (1409 units).
  EXPECT_LE(a.minY, 0);
  // Allows the bitmap to reach one pixel row below the baseline.
  EXPECT_GE(a.minY, -1);
  // 1409 units * 0.015625 is about 22 pixels.
  EXPECT_NEAR(a.maxY, 22.0f, 1.0f);
  EXPECT_GT(a.glyphWidth(), 18);
  CharacterInfo space;
  ASSERT_TRUE(font->GetCharacterInfo(U' ', space, 32));
  // The product is 0 if either side is, so a space may report a width or a height but not both.
  EXPECT_EQ(space.glyphWidth() * space.glyphHeight(), 0);

  // The atlas holds the glyph's coverage where its uv says.
  const Texture2D& atlas = *font->texture();
  int covered = 0;
  // uv are fractions of the atlas, so multiplying by its size gives the glyph's lower left pixel.
  const int x0 = static_cast<int>(a.uvBottomLeft.x * atlas.width());
  const int y0 = static_cast<int>(a.uvBottomLeft.y * atlas.height());
  for (int y = y0; y < y0 + a.glyphHeight(); ++y) {
    for (int x = x0; x < x0 + a.glyphWidth(); ++x) covered += atlas.GetPixel32(x, y).a > 128 ? 1 : 0;
  }
  // A fifth of the box is a loose bound that the open shape of an 'A' passes and a blank region
  // does not.
  EXPECT_GT(covered, a.glyphWidth() * a.glyphHeight() / 5);
}

TEST_F(DefaultFontTest, BoldUsesTheBoldFaceAndItalicKeepsTheAdvance) {
  ASSERT_TRUE(font->hasBoldFace());
  RawFace bold(PackagedFont("LiberationSans-Bold.ttf"));
  CharacterInfo info;
  ASSERT_TRUE(font->GetCharacterInfo(U'W', info, 32, FontStyle::Bold));
  // Matching the bold file's own advance shows that the glyph comes from that face, not from the
  // regular one.
  EXPECT_NEAR(info.advance, bold.advance(U'W') * 32.0f / bold.unitsPerEm(), 1e-3f);
  CharacterInfo regular;
  CharacterInfo italic;
  font->GetCharacterInfo(U'W', regular, 32);
  font->GetCharacterInfo(U'W', italic, 32, FontStyle::Italic);
  EXPECT_FLOAT_EQ(italic.advance, regular.advance);
  // The slant moves the top of the glyph right.
  EXPECT_GT(italic.maxX, regular.maxX);
}

TEST_F(DefaultFontTest, FindsHangulArabicAndHebrewThroughFallbacks) {
  for (char32_t c : {U'가', U'م', U'ש'}) {
    EXPECT_TRUE(font->HasCharacter(c)) << static_cast<int>(c);
    CharacterInfo info;
    EXPECT_TRUE(font->GetCharacterInfo(c, info, 32)) << static_cast<int>(c);
    EXPECT_GT(info.advance, 0.0f);
  }
  // HasCharacter also searches the fallbacks; HasOwnCharacter looks at this font alone.
  EXPECT_FALSE(font->HasOwnCharacter(U'가'));
  EXPECT_TRUE(font->HasOwnCharacter(U'A'));
  // A private-use code point nothing covers.
  EXPECT_FALSE(font->HasCharacter(U'\uE123'));
  CharacterInfo none;
  // With no glyph anywhere, the lookup reports failure and offers no substitute.
  EXPECT_FALSE(font->GetCharacterInfo(U'\uE123', none, 32));
}

TEST_F(FontTest, AtlasGrowthKeepsEarlierGlyphsAddressable) {
  std::shared_ptr<Font> font = Font::LoadFromFile(PackagedFont("DejaVuSans.ttf"));
  ASSERT_NE(font, nullptr);
  CharacterInfo first;
  ASSERT_TRUE(font->GetCharacterInfo(U'Q', first, 40));
  const std::uint64_t generation = font->atlasGeneration();
  font->RequestCharactersInTexture("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 60, FontStyle::Bold);
  // The generation must have moved on, or the atlas never grew and the checks below would prove
  // nothing.
  ASSERT_GT(font->atlasGeneration(), generation);

  // uv are relative to the atlas size, so those fetched before the growth no longer fit and must
  // be asked for again.
  CharacterInfo again;
  ASSERT_TRUE(font->GetCharacterInfo(U'Q', again, 40));
  EXPECT_EQ(again.glyphWidth(), first.glyphWidth());
  EXPECT_LT(again.uvTopRight.x, first.uvTopRight.x);  // same pixels, a wider atlas
  const Texture2D& atlas = *font->texture();
  // Rounded, because the product can land just under a whole pixel and truncation would then be
  // one off.
  const int x0 = static_cast<int>(std::lround(again.uvBottomLeft.x * atlas.width()));
  const int y0 = static_cast<int>(std::lround(again.uvBottomLeft.y * atlas.height()));
  int covered = 0;
  for (int y = y0; y < y0 + again.glyphHeight(); ++y) {
    for (int x = x0; x < x0 + again.glyphWidth(); ++x) covered += atlas.GetPixel32(x, y).a > 128 ? 1 : 0;
  }
  // Had the growth lost the old pixels, nothing would be covered here.
  EXPECT_GT(covered, 0);
}

TEST_F(FontTest, AMissingOrBrokenFontFileIsNullAndLogged) {
  testsupport::LogCapture& log = world.log();
  EXPECT_EQ(Font::LoadFromFile("/nonexistent/NoSuchFont.ttf"), nullptr);
  // The bytes are plain text, so they reach the parser but are no font. The name passed in
  // identifies the font in the log.
  EXPECT_EQ(Font::LoadFromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "Garbage"), nullptr);
  const auto errors = log.Messages(LogType::Error);
  // One error per failed load, in the order of the calls.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
  EXPECT_NE(errors[1].find("'Garbage' is not a font"), std::string::npos);
}

TEST(FontUtf8Test, DecodesUtf8AndReplacesBadBytes) {
  // Sequences of one, two, three and four bytes, in that order.
  EXPECT_EQ(Font::DecodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{U'A', U'é', U'€', U'😀'}));
  // The literal is split because `b` is a hex digit and would otherwise be read as part of the
  // \xFF escape.
  EXPECT_EQ(Font::DecodeUtf8("a\xFF" "b"), (std::u32string{U'a', U'\uFFFD', U'b'}));
  // Overlong forms and lone surrogates are not characters.
  EXPECT_EQ(Font::DecodeUtf8("\xC0\xAF"), (std::u32string{U'\uFFFD', U'\uFFFD'}));
  // These bytes would spell the surrogate U+D800. Every rejected byte gives its own U+FFFD, so
  // three bytes become three.
  EXPECT_EQ(Font::DecodeUtf8("\xED\xA0\x80"), (std::u32string{U'\uFFFD', U'\uFFFD', U'\uFFFD'}));
  // Truncated at the end.
  EXPECT_EQ(Font::DecodeUtf8("\xE2\x82"), (std::u32string{U'\uFFFD', U'\uFFFD'}));
}

}  // namespace
}  // namespace engine
