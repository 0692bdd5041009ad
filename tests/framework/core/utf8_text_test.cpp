/*
 * Checks that Utf8Text replaces malformed bytes one by one and that encoding and decoding undo
 * each other.
 */
#include "framework/core/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Velmora::Utility::Utf8Text;

struct Utf8Case {
  std::string name;
  std::string input;
  std::string sanitized;
};

class Utf8SanitizeTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8SanitizeTest, EveryMalformedByteBecomesOneReplacementCharacter) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(Utf8Text::Sanitize(c.input), c.sanitized);
  // Text is valid exactly when sanitizing changes nothing. A U+FFFD already in the input counts as
  // valid, as in the first row.
  EXPECT_EQ(Utf8Text::IsValid(c.input), c.input == c.sanitized);
  EXPECT_TRUE(Utf8Text::IsValid(Utf8Text::Sanitize(c.input)));
}

// A broken sequence is not merged into one mark: E2 82 lacks its third byte and gives two.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8SanitizeTest,
    ::testing::Values(Utf8Case{"ValidTextIsKept", "Gr\u00FC\u00DF \uD55C \U0001F600 \uFFFD", "Gr\u00FC\u00DF \uD55C \U0001F600 \uFFFD"},
                      Utf8Case{"StrayContinuationByte", "a\x80z", "a\uFFFDz"},
                      Utf8Case{"TruncatedSequenceAtTheEnd", "ab\xE2\x82", "ab\uFFFD\uFFFD"},
                      Utf8Case{"OverlongSlash", "\xC0\xAF", "\uFFFD\uFFFD"},
                      Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

TEST(Utf8TextTest, DecodingAndEncodingRoundTrip) {
  // One code point for each encoded length, from one byte to four.
  const std::u32string codePoints = {U'a', 0xE9, 0xD55C, 0x1F600};
  EXPECT_EQ(Utf8Text::Decode(Utf8Text::Encode(codePoints)), codePoints);
  // A surrogate and the first value past 10FFFF have no encoding, so each is replaced.
  EXPECT_EQ(Utf8Text::Encode(std::u32string{0xD800, 0x110000}), "\uFFFD\uFFFD");
}

}  // namespace
