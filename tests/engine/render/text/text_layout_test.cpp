/*
 * Checks how TextLayout measures, wraps, aligns, truncates, shrinks and styles text. Expected
 * widths are summed from the font's own glyph advances and expected heights come from its line
 * height, so no font-specific numbers are written down. Each test edits the fixture's shared
 * settings step by step, and later steps in a test keep what earlier ones set. The last group
 * covers sizes beyond what the atlas can hold, which must look like the same text at the largest
 * size.
 */
#include "engine/render/text/text_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/text/font.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::GetDefault();
    ASSERT_NE(font, nullptr) << "the packaged default font is missing";
    settings.font = font;
    settings.fontSize = 32;
    // A pivot at the lower left puts the rect's corner at the origin, so expected positions run
    // from 0 to the extents.
    settings.pivot = {0.0f, 0.0f};
  }

  // The width a line should have: the sum of its characters' advances at `size` pixels, worked out
  // without TextLayout.
  float Advance(const std::string& utf8, int size = 32, FontStyle style = FontStyle::Normal) {
    float total = 0.0f;
    CharacterInfo info;
    for (char32_t c : Font::DecodeUtf8(utf8)) {
      EXPECT_TRUE(font->GetCharacterInfo(c, info, size, style));
      total += info.advance;
    }
    return total;
  }

  // Resets Application to the build's packaged files, where the default font lives.
  testsupport::TestWorld world{testsupport::TestWorldSettings{.dataDirectory = true}};
  // Declared after `world`, so this reference is dropped before the world is torn down.
  std::shared_ptr<Font> font;
  TextGenerationSettings settings;
};

TEST_F(TextLayoutTest, PreferredSizesAreTheTextsOwnExtent) {
  EXPECT_NEAR(TextLayout::GetPreferredWidth("AW A", settings), Advance("AW A"), 1e-3f);
  EXPECT_NEAR(TextLayout::GetPreferredHeight("AW A", settings), font->lineHeight(32), 1e-3f);
  // Glyphs are made at the pixel size, but sizes come back in canvas units.
  settings.scaleFactor = 2.0f;
  // Size 32 at scale 2 is made at 64 pixels, and the width is halved on the way back.
  EXPECT_NEAR(TextLayout::GetPreferredWidth("AW A", settings), Advance("AW A", 64) / 2.0f, 1e-3f);
  EXPECT_EQ(TextLayout::GetPreferredWidth("", settings), 0.0f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksWordsLongerThanALine) {
  const float wordWidth = Advance("WWW");
  // Two words and a space fit into 2.5 word widths, so the third word wraps. The height of 0 costs
  // no lines here.
  settings.generationExtents = {wordWidth * 2.5f, 0.0f};
  TextLayoutResult result = TextLayout::Generate("WWW WWW WWW", settings);
  ASSERT_EQ(result.lines.size(), 2u);
  // The space at the break does not count towards the line's width.
  EXPECT_NEAR(result.lines[0].width, Advance("WWW WWW"), 1e-3f);
  EXPECT_NEAR(result.lines[1].width, wordWidth, 1e-3f);
  // Nine letters give nine quads; spaces produce none.
  EXPECT_EQ(result.quads.size(), 9u);

  // Each W is a third of the word. Two take 0.67 of it and fit into 0.7, so the word breaks into
  // "WW" and "W".
  settings.generationExtents = {wordWidth * 0.7f, 0.0f};
  result = TextLayout::Generate("WWW", settings);
  EXPECT_EQ(result.lines.size(), 2u);

  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  result = TextLayout::Generate("WWW WWW WWW", settings);
  EXPECT_EQ(result.lines.size(), 1u);
  // The empty line between the two newlines counts as a line, which makes four.
  result = TextLayout::Generate("a\nb\n\nc", settings);
  EXPECT_EQ(result.lines.size(), 4u);
}

TEST_F(TextLayoutTest, AlignsEachLineInsideTheRect) {
  settings.generationExtents = {400.0f, 200.0f};
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  const float width = Advance("AW");
  // y runs upwards from the rect's bottom, and a baseline lies one ascent below the top of its
  // line. That top is at 200 for upper text, at 200 less half the free height for middle text, and
  // at one line height for lower text.
  const struct {
    TextAnchor anchor;
    float left;      // expected start of the line
    float baseline;  // expected baseline of the line
  } cases[] = {
      {TextAnchor::UpperLeft, 0.0f, 200.0f - font->ascent(32)},
      {TextAnchor::MiddleCenter, (400.0f - width) / 2.0f, 200.0f - (200.0f - font->lineHeight(32)) / 2.0f - font->ascent(32)},
      {TextAnchor::LowerRight, 400.0f - width, font->lineHeight(32) - font->ascent(32)},
  };
  CharacterInfo a;
  ASSERT_TRUE(font->GetCharacterInfo(U'A', a, 32));
  for (const auto& c : cases) {
    settings.textAnchor = c.anchor;
    const TextLayoutResult result = TextLayout::Generate("AW", settings);
    ASSERT_EQ(result.quads.size(), 2u);
    // The quad starts at the glyph's own left edge, which is offset from the pen position by minX.
    EXPECT_NEAR(result.quads[0].min.x, c.left + a.minX, 1e-3f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(result.lines[0].baseline, c.baseline, 1e-3f) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitAndBestFitShrinksInstead) {
  // Room for two and a half lines: the third is dropped whole, not cut through.
  settings.generationExtents = {1000.0f, font->lineHeight(32) * 2.5f};
  const std::string threeLines = "one\ntwo\nthree";
  TextLayoutResult result = TextLayout::Generate(threeLines, settings);
  EXPECT_EQ(result.lines.size(), 2u);
  EXPECT_TRUE(result.truncated);

  settings.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(TextLayout::Generate(threeLines, settings).lines.size(), 3u);

  // Vertical overflow is still allowed from the step above, so three lines alone do not show that
  // the text fits. The height checks below do.
  settings.resizeTextForBestFit = true;
  settings.resizeTextMinSize = 10;
  settings.resizeTextMaxSize = 40;
  result = TextLayout::Generate(threeLines, settings);
  EXPECT_EQ(result.lines.size(), 3u);
  EXPECT_FALSE(result.truncated);
  // The largest size whose three lines fit: one size more would not.
  const float height = settings.generationExtents.y;
  EXPECT_LE(3.0f * font->lineHeight(result.fontSizeUsed), height + 0.01f);
  EXPECT_GT(3.0f * font->lineHeight(result.fontSizeUsed + 1), height);
  // Three lines at size 32 need 3 line heights of that size where only 2.5 are available.
  EXPECT_LT(result.fontSizeUsed, 32);
}

TEST_F(TextLayoutTest, RichTextTagsStyleTheirRunAndLeaveUnknownTagsAsText) {
  // The half alpha shows that a colour tag replaces red, green and blue but keeps the alpha of the
  // settings.
  settings.color = Color(1.0f, 1.0f, 1.0f, 0.5f);
  const auto parsed = TextLayout::Parse("a<b>b<color=#ff0000>c</color></b><size=10>d</size><color=blue>e</color><x>", settings);
  ASSERT_EQ(parsed.size(), 8u);  // a b c d e < x >
  EXPECT_EQ(parsed[0].style, FontStyle::Normal);
  EXPECT_EQ(parsed[1].style, FontStyle::Bold);
  // 'c' sits inside both tags: the colour tag adds to the bold style and does not reset it.
  EXPECT_EQ(parsed[2].style, FontStyle::Bold);
  EXPECT_EQ(parsed[2].color, Color(1.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_EQ(parsed[3].size, 10);
  EXPECT_EQ(parsed[3].style, FontStyle::Normal);
  EXPECT_EQ(parsed[4].color, Color(0.0f, 0.0f, 1.0f, 0.5f));
  // The unknown tag comes out as three ordinary characters, brackets included.
  EXPECT_EQ(parsed[5].character, U'<');
  EXPECT_EQ(parsed[6].character, U'x');

  settings.richText = false;
  // With rich text off the tags are text too: 3 + 1 + 4 characters.
  EXPECT_EQ(TextLayout::Parse("<b>x</b>", settings).size(), 8u);
  // A tag does not count towards the width; bold glyphs are wider.
  settings.richText = true;
  EXPECT_NEAR(TextLayout::GetPreferredWidth("<b>A</b>", settings), Advance("A", 32, FontStyle::Bold), 1e-3f);
  EXPECT_GT(Advance("A", 32, FontStyle::Bold), Advance("A"));
}

// A text at an oversized setting, paired with a text and font size that should cover the same
// pixels on screen.
struct HugeSizeCase {
  std::string name;
  std::string text;
  int fontSize = 32;
  float scaleFactor = 1.0f;
  std::string sameAs;  // the text laid out at the clamped size, at scale 1
  int sameAsFontSize = 32;
};

// Reuses the fixture's font and settings and adds the parameter.
class TextLayoutHugeSizeTest : public TextLayoutTest, public ::testing::WithParamInterface<HugeSizeCase> {};

TEST_P(TextLayoutHugeSizeTest, IsDrawnAtTheLargestSizeTheAtlasHolds) {
  const HugeSizeCase& c = GetParam();
  settings.fontSize = c.fontSize;
  settings.scaleFactor = c.scaleFactor;
  const TextLayoutResult huge = TextLayout::Generate(c.text, settings);
  settings.fontSize = c.sameAsFontSize;
  settings.scaleFactor = 1.0f;
  const TextLayoutResult clamped = TextLayout::Generate(c.sameAs, settings);

  ASSERT_EQ(huge.quads.size(), clamped.quads.size());
  // Two empty results would match in count and skip the loop, so at least one quad is required.
  ASSERT_FALSE(huge.quads.empty());
  for (std::size_t i = 0; i < huge.quads.size(); ++i) {
    // In screen pixels: canvas units times the scale.
    EXPECT_NEAR(huge.quads[i].max.y * c.scaleFactor, clamped.quads[i].max.y, 1e-2f);
    EXPECT_NEAR((huge.quads[i].max.x - huge.quads[i].min.x) * c.scaleFactor,
                clamped.quads[i].max.x - clamped.quads[i].min.x, 1e-2f);
  }
}

// The second case exceeds the limit only through the scale: 300 * 2 = 600 pixels, held to 512. The
// lambda uses `name` as the test's suffix, so names must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TextLayoutHugeSizeTest,
    ::testing::Values(HugeSizeCase{"SizeTag", "<size=9999>W</size>", 32, 1.0f, "<size=512>W</size>"},
                      HugeSizeCase{"SizeTagTimesTheCanvasScale", "<size=300>Wa</size>", 32, 2.0f, "<size=512>Wa</size>"},
                      HugeSizeCase{"FontSize", "W", 9999, 1.0f, "W", 512}),
    [](const ::testing::TestParamInfo<HugeSizeCase>& info) { return info.param.name; });

TEST_F(TextLayoutTest, AGlyphAskedForBeyondTheLargestSizeIsMadeAtThatSize) {
  CharacterInfo info;
  ASSERT_TRUE(font->GetCharacterInfo(U'W', info, 9999));
  // The info reports the size the glyph was really made at, not the one asked for.
  EXPECT_EQ(info.size, Font::kMaxPixelSize);
  // A loose bound, since a glyph's box may be taller than its pixel size; a glyph made at 9999
  // would still exceed it.
  EXPECT_LE(info.glyphHeight(), 2 * Font::kMaxPixelSize);
}

}  // namespace
}  // namespace engine
