/*
 * Checks colour parsing, conversion between float and byte channels, arithmetic and brightness
 * against values worked out by hand. Byte channels map to floats through division by 255, which is
 * where the fractions in the expected values come from. Float colours may leave the 0 to 1 range;
 * clamping happens in the conversion to bytes and in Lerp's factor.
 */
#include "engine/core/color.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace engine {
namespace {

TEST(Color, FromHexParsesTheHtmlForms) {
  // Short forms double each digit, so the 8 in "#0008" is 0x88 = 136. Without alpha digits the
  // colour is opaque. In "#3366CC", 0x33 is 51, and 51 / 255 = 0.2.
  const struct {
    std::string_view text;
    std::optional<Color> expected;
  } cases[] = {
      {"#FF0000", Color::red},
      {"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
      {"#fff", Color::white},
      {"#0008", Color(0, 0, 0, 136 / 255.0f)},
      {"#3366CC", Color(0.2f, 0.4f, 0.8f)},
      {"#12345", std::nullopt},
      {"FF0000", std::nullopt},
      {"#GG0000", std::nullopt},
      {"", std::nullopt},
      {"#", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<Color> parsed = Color::FromHex(c.text);
    // An assertion rather than an expectation, because the comparison below dereferences both
    // optionals.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(*parsed, *c.expected) << c.text;
    }
  }
}

TEST(Color, Color32ConversionClampsAndRounds) {
  Color32 c(Color(0.5f, 1.2f, -1.0f, 0.2f));
  // 0.5 * 255 = 127.5 rounds up to 128, while 1.2 and -1 are clamped to the ends.
  EXPECT_EQ(c, Color32(128, 255, 0, 51));
  EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
  for (int v : {0, 1, 77, 128, 254, 255}) {
    auto byte = static_cast<std::uint8_t>(v);
    EXPECT_EQ(Color32(Color(Color32(byte, byte, byte, byte))), Color32(byte, byte, byte, byte)) << v;
  }
}

TEST(Color, LerpClampsAndArithmeticIsPerChannel) {
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2), Color::white);
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color(1, 1, 1, 1), 2), Color(2, 2, 2, 2));
  EXPECT_EQ(Color(0.5f, 0.5f, 1, 1) * Color(1, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.25f, 0.5f, 0.5f));
  EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 0.8f) * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.4f));
  // Alpha takes part like the other channels and is not clamped: 1 + 1 = 2.
  EXPECT_EQ(Color::red + Color::blue, Color(1, 0, 1, 2));
  EXPECT_EQ(Color::white - Color::red, Color(0, 1, 1, 0));
  EXPECT_EQ(Color(1, 1, 1, 1) / 4, Color(0.25f, 0.25f, 0.25f, 0.25f));
  EXPECT_NE(Color::red, Color(1, 0, 0, 0.99f));
}

TEST(Color, GrayscaleWeightsChannelsByPerceivedBrightness) {
  EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color::red.grayscale(), 0.299f);
  EXPECT_FLOAT_EQ(Color::green.grayscale(), 0.587f);
  // Alpha is 0 here and does not change the result. The three weights add up to 1, which keeps
  // white at 1.
  EXPECT_FLOAT_EQ(Color(0, 0, 1, 0).grayscale(), 0.114f);
}

}  // namespace
}  // namespace engine
