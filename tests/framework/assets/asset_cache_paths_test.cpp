/*
 * Pins how the asset cache turns URLs and configured resources into relative file paths. A
 * temporary file is named after the URL's last segment plus a string hash, while a configured one
 * is named by its resource and variant identifiers. Cached files are found again by these paths,
 * so a change in the expected values would orphan files already on disk.
 */
#include "framework/assets/asset_cache_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Velmora::Assets::AssetCachePaths;
using Velmora::Assets::AssetsResource;
using Velmora::Assets::AssetsResourceVariant;

struct HashCase {
  const char* name;
  std::string text;
  std::int32_t hash;  // worked out by hand from the two-accumulator definition
};

class StringHashTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(StringHashTest, MatchesTheClassicTwoAccumulatorHashOverUtf16Units) {
  EXPECT_EQ(AssetCachePaths::StringHash(GetParam().text), GetParam().hash);
}

// Lengths zero to three cover even and odd counts. The Hangul pair is two UTF-16 units but six
// UTF-8 bytes, so hashing the raw bytes would not match.
INSTANTIATE_TEST_SUITE_P(Texts, StringHashTest,
                         ::testing::Values(HashCase{"Empty", "", 371857150}, HashCase{"OneUnit", "a", 372029373},
                                           HashCase{"TwoUnits", "ab", 1093630535},
                                           HashCase{"OddLength", "abc", 1099313834},
                                           HashCase{"Url", "http://127.0.0.1/media/video.mp4", -1819749033},
                                           HashCase{"Hangul", "https://cdn.example.com/ads/한글.png", 288242562}),
                         [](const ::testing::TestParamInfo<HashCase>& info) { return std::string(info.param.name); });

TEST(AssetCachePathsTest, TheSameUrlAlwaysGivesTheSameTemporaryNameWithAPositiveHash) {
  const std::string url = "http://127.0.0.1/media/video.mp4";
  // The hash of this URL is -1819749033, as listed above; the file name carries it without the
  // sign.
  EXPECT_EQ(AssetCachePaths::GetTemporaryCachePathForUrl(url), "Temp/video_1819749033");
  EXPECT_EQ(AssetCachePaths::GetTemporaryCachePathForUrl(url), AssetCachePaths::GetTemporaryCachePathForUrl(url));
  // Both URLs shorten to the name "video", so only the hash of the full text, query included,
  // keeps them apart.
  EXPECT_NE(AssetCachePaths::GetTemporaryCachePathForUrl(url + "?v=2"),
            AssetCachePaths::GetTemporaryCachePathForUrl(url));
}

TEST(AssetCachePathsTest, TheNameIsTheLastSegmentUpToItsLastDot) {
  EXPECT_EQ(AssetCachePaths::FileNameWithoutExtension("http://h/a/video.mp4"), "video");
  EXPECT_EQ(AssetCachePaths::FileNameWithoutExtension("http://h/a/video.mp4?x=1"), "video");
  EXPECT_EQ(AssetCachePaths::FileNameWithoutExtension("http://h/a/archive.tar.gz"), "archive.tar");
  // A query disappears only when it follows the last dot. With no dot in the segment nothing is
  // cut, so this one keeps its query.
  EXPECT_EQ(AssetCachePaths::FileNameWithoutExtension("http://h/a/file?token=abc"), "file?token=abc");
  EXPECT_EQ(AssetCachePaths::FileNameWithoutExtension("http://h/"), "");
  EXPECT_EQ(AssetCachePaths::FileNameWithoutExtension("http://h/.."), ".");
}

TEST(AssetCachePathsTest, ConfiguredResourcesLiveUnderAssetBundles) {
  AssetsResource resource;
  resource.identifier = "logo";
  AssetsResourceVariant variant;
  // Without a variant identifier the resource's name is the file itself; with one it becomes the
  // folder that holds the variant.
  EXPECT_EQ(AssetCachePaths::GetVariantCachePath(resource, variant), "AssetBundles/logo");
  variant.identifier = "hd";
  EXPECT_EQ(AssetCachePaths::GetVariantCachePath(resource, variant), "AssetBundles/logo/hd");
  variant.serverRelativePath = "//bundles/logo_hd.png";
  // The earlier layout used the server path, whose leading slashes are dropped so that the result
  // stays relative to AssetBundles.
  EXPECT_EQ(AssetCachePaths::GetVariantEarlierCachePath(variant), "AssetBundles/bundles/logo_hd.png");
  EXPECT_EQ(AssetCachePaths::MetaPath("AssetBundles/logo/hd"), "AssetBundles/logo/hd.meta");
}

}  // namespace
