/*
 * Checks MD5 against known digests and that its text and byte forms agree.
 */
#include "framework/core/cryptography_utility.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using Velmora::Utility::CryptographyUtility;

TEST(CryptographyUtilityTest, MD5OfTextIsTheLowerCaseHexDigestOfItsUtf8Bytes) {
  struct Row {
    const char* text;
    const char* digest;
  };
  const Row rows[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"The quick brown fox jumps over the lazy dog.", "e4d909c290d0fb1ca068ffaddf22cbd0"},
  };
  for (const auto& row : rows) EXPECT_EQ(CryptographyUtility::MD5(row.text), row.digest) << row.text;
}

TEST(CryptographyUtilityTest, MD5OfBytesMatchesMD5OfTheSameText) {
  // The explicit length carries the string past its embedded NUL, where construction from a plain
  // C string would stop after six bytes.
  const std::string text("caf\xC3\xA9 \0 binary", 13);
  std::vector<std::byte> bytes;
  // The cast keeps the bit pattern even where char is signed, so 0xC3 and 0xA9 arrive unchanged.
  for (char c : text) bytes.push_back(static_cast<std::byte>(c));
  EXPECT_EQ(CryptographyUtility::MD5(bytes), CryptographyUtility::MD5(text));
  EXPECT_EQ(CryptographyUtility::MD5(std::vector<std::byte>{}), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
