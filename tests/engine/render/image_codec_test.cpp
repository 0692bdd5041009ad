/*
 * Checks the encoding of textures to PNG, the decoding of PNG and JPEG, and what happens with
 * input that cannot be used. The encoded bytes come from the engine itself or straight from stb's
 * writers, which hand their output to a callback that gathers it in a vector. Files store the top
 * row first while row 0 of a texture is the bottom, so one test gives each corner its own colour
 * to pin the flip down. The failure tests capture the log and count the errors in it.
 */
#include "engine/render/image_codec.h"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

#include "tests/support/log_capture.h"

namespace engine {
namespace {

// The writer may call this several times with consecutive pieces, so each one is appended, never
// assigned. The bytes are copied because the data is the writer's own memory.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// A 2 × 2 picture written top row first, as files store it: red, green over blue, white.
std::vector<std::uint8_t> TopRowRedPng() {
  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  std::vector<std::uint8_t> png;
  // The final 8 is the length of a row in bytes: 2 pixels of 4 channels.
  stbi_write_png_to_func(&Append, &png, 2, 2, 4, pixels, 8);
  return png;
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryPixel) {
  Texture2D source(5, 3, "Source");
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // The factors keep every channel inside a byte over the whole picture: red and green reach
      // 200 at most, and alpha falls no lower than 255 - 4 × 2 × 10 = 175. Red depends on x alone
      // and green on y alone, so swapped axes would show.
      source.SetPixel32(x, y, Color32(static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100),
                                      static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x * y * 10)));
    }
  }
  const std::vector<std::uint8_t> png = ImageConversion::EncodeToPNG(source);
  // A PNG starts with an eight-byte signature whose second byte is 'P', so a usable file must be
  // longer than that.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');

  Texture2D decoded;
  ASSERT_TRUE(ImageConversion::LoadImage(decoded, png));
  EXPECT_EQ(decoded.width(), 5);
  EXPECT_EQ(decoded.height(), 3);
  EXPECT_EQ(decoded.GetPixels32(), source.GetPixels32());
  EXPECT_EQ(decoded.version(), 1u);  // loading applies
}

TEST(ImageCodecTest, DecodedRowZeroIsTheBottomOfThePicture) {
  const std::shared_ptr<Texture2D> texture = ImageConversion::DecodeImage(TopRowRedPng(), "Quad");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->name, "Quad");
  EXPECT_EQ(texture->GetPixel32(0, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(texture->GetPixel32(1, 1), Color32(0, 255, 0, 255));
  EXPECT_EQ(texture->GetPixel32(0, 0), Color32(0, 0, 255, 255));
  EXPECT_EQ(texture->GetPixel32(1, 0), Color32(255, 255, 255, 128));
}

TEST(ImageCodecTest, DecodesJpeg) {
  std::vector<std::uint8_t> rgb(16 * 16 * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 200;
    rgb[i + 1] = 40;
    rgb[i + 2] = 90;
  }
  std::vector<std::uint8_t> jpeg;
  ASSERT_NE(stbi_write_jpg_to_func(&Append, &jpeg, 16, 16, 3, rgb.data(), 95), 0);
  const std::shared_ptr<Texture2D> texture = ImageConversion::DecodeImage(jpeg);
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->width(), 16);
  const Color32 middle = texture->GetPixel32(8, 8);
  // JPEG is lossy, so even a single flat colour may come back slightly off. The format has no
  // alpha, and the decoder must fill in 255.
  EXPECT_NEAR(middle.r, 200, 4);
  EXPECT_NEAR(middle.g, 40, 4);
  EXPECT_NEAR(middle.b, 90, 4);
  EXPECT_EQ(middle.a, 255);
}

TEST(ImageCodecTest, UndecodableBytesFailWithALoggedErrorAndLeaveTheTextureAlone) {
  testsupport::LogCapture log;
  Texture2D texture(2, 2, "Kept");
  texture.SetPixel32(0, 0, Color32(1, 2, 3, 4));
  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  std::vector<std::uint8_t> truncated = TopRowRedPng();
  // Half a file still begins with a proper PNG signature, so the failure has to be noticed while
  // decoding and not just from the first bytes.
  truncated.resize(truncated.size() / 2);

  for (const auto& bytes : {garbage, truncated, std::vector<std::uint8_t>{}}) {
    EXPECT_FALSE(ImageConversion::LoadImage(texture, bytes));
    EXPECT_EQ(ImageConversion::DecodeImage(bytes), nullptr);
  }
  EXPECT_EQ(texture.width(), 2);
  EXPECT_EQ(texture.GetPixel32(0, 0), Color32(1, 2, 3, 4));
  // Neither SetPixel32 nor a failed load raises the version; a successful load does, as the
  // round-trip test shows.
  EXPECT_EQ(texture.version(), 0u);
  // Three bad inputs, each tried through two functions, give six errors: one for each failed call.
  EXPECT_EQ(log.Messages(LogType::Error).size(), 6u);
  EXPECT_NE(log.Messages(LogType::Error)[0].find("not a decodable PNG or JPEG"), std::string::npos);
}

TEST(ImageCodecTest, EncodingAnEmptyTextureIsAnError) {
  testsupport::LogCapture log;
  // A default-constructed texture has no pixels to write, so the result is an empty vector along
  // with one logged error.
  EXPECT_TRUE(ImageConversion::EncodeToPNG(Texture2D()).empty());
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
}

TEST(ImageCodecTest, AMissingResourcePictureIsNullAndLogged) {
  testsupport::LogCapture log;
  EXPECT_EQ(LoadTextureFromResources("NoSuchFolder/NoSuchPicture"), nullptr);
  ASSERT_EQ(log.Messages(LogType::Error).size(), 1u);
  EXPECT_NE(log.Messages(LogType::Error)[0].find("NoSuchFolder/NoSuchPicture"), std::string::npos);
}

}  // namespace
}  // namespace engine
