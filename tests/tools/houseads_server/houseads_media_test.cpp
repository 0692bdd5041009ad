// The pictures and videos the build makes for every app of the shipped catalogue.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"
#include "engine/render/video/ffmpeg_video_decoder.h"
#include "tests/support/test_files.h"
#include "tools/houseads_server/house_ads_catalogue.h"
#include "tools/houseads_server/queue_answer.h"

namespace {

// One expected file and its size in pixels. The name is a view, so it must refer to text that
// outlives the tests, as the constants used below do.
struct MediaFile {
  std::string_view name;
  int width;
  int height;
};

class HouseAdsMedia : public ::testing::TestWithParam<MediaFile> {};

// Runs once for each file name and checks that file for each app in the catalogue, so an app added
// there without its media fails here. The trace puts the path into any failure message.
TEST_P(HouseAdsMedia, IsMadeForEveryAppAtTheSizeTheAnswerPromises) {
  const auto catalogue = houseads::HouseAdsCatalogue::Load(HOUSEADS_CATALOGUE_DIR);
  for (const houseads::PromotedApp& app : catalogue.apps()) {
    const std::filesystem::path path = std::filesystem::path(HOUSEADS_MEDIA_DIR) / app.appId / GetParam().name;
    SCOPED_TRACE(path.string());
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    // Pictures are decoded whole and compared by size, then the loop moves on; whatever is not a
    // .png goes to the video decoder below.
    if (path.extension() == ".png") {
      const std::string bytes = testsupport::ReadFile(path);
      const auto picture = engine::ImageConversion::DecodeImage(
          std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->width(), GetParam().width);
      EXPECT_EQ(picture->height(), GetParam().height);
      continue;
    }
    engine::FfmpegVideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(path.string(), false)) << decoder.error();
    EXPECT_EQ(decoder.info().width, GetParam().width);
    EXPECT_EQ(decoder.info().height, GetParam().height);
    EXPECT_GE(decoder.duration(), 2.5);
    std::vector<engine::Color32> pixels;
    // Starts at -1 so that the 0 expected below can only have come from the decoder.
    int index = -1;
    ASSERT_TRUE(decoder.TakeFrame(pixels, index));
    EXPECT_EQ(index, 0);
    // One entry per pixel, for example 360 * 360 = 129600 for the square video.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(GetParam().width * GetParam().height));
    // The first frame is the picture, not a black lead-in.
    const engine::Color32 corner = pixels.back();
    // The three channels of the last pixel must add up to more than 60 of at most 765, so even a
    // dark picture passes while a black frame gives 0.
    EXPECT_GT(int(corner.r) + int(corner.g) + int(corner.b), 60);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HouseAdsMedia,
                         ::testing::Values(MediaFile{houseads::media::kBannerStandard, 320, 50},
                                           MediaFile{houseads::media::kBannerIpad, 728, 90},
                                           MediaFile{houseads::media::kSquareVideo, 360, 360},
                                           MediaFile{houseads::media::kPortraitVideo, 540, 960}),
                         [](const auto& info) {
                           // Test names may not hold a dot, so the extension is cut off:
                           // "square.mp4" would become "square".
                           std::string name(info.param.name);
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
