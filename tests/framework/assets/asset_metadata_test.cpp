/*
 * Covers the small JSON record kept beside each cached asset, and the lookups that feed an asset
 * request's result. Parsing is strict: a record that breaks a rule yields no metadata at all
 * instead of a partly filled one. The remaining suites are tables that map content types to file
 * extensions, downloader statuses to asset statuses, and asset statuses to messages. Each table
 * includes values outside the known set to fix the fallback.
 */
#include "framework/assets/asset_metadata.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/assets/assets_request_status_code.h"

namespace {

using Velmora::Assets::AssetMetadata;
using Velmora::Assets::AssetsRequestStatusCode;
using Velmora::IO::DownloaderStatusCode;

TEST(AssetMetadataTest, RoundTripsThroughItsJsonFile) {
  const AssetMetadata metadata{3, "image/png", ".png"};
  // The exact text is pinned, including the key order and the lack of spaces.
  EXPECT_EQ(metadata.ToJson(), "{\"fileVersion\":3,\"mimeType\":\"image/png\",\"fileExtension\":\".png\"}");
  const auto parsed = AssetMetadata::Parse(metadata.ToJson());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->fileVersion, 3u);
  EXPECT_EQ(parsed->mimeType, "image/png");
  EXPECT_EQ(parsed->fileExtension, ".png");
  // The version is the largest that fits 32 unsigned bits. A null text and an absent one both read
  // as empty, so only the version is required.
  const auto sparse = AssetMetadata::Parse("{\"fileVersion\": 4294967295, \"mimeType\": null}");
  ASSERT_TRUE(sparse);
  EXPECT_EQ(sparse->fileVersion, 4294967295u);
  EXPECT_EQ(sparse->mimeType, "");
  EXPECT_EQ(sparse->fileExtension, "");
}

struct BadMetadata {
  const char* name;
  const char* json;
};

class BadMetadataTest : public ::testing::TestWithParam<BadMetadata> {};

TEST_P(BadMetadataTest, CountsAsNoMetadata) { EXPECT_FALSE(AssetMetadata::Parse(GetParam().json)); }

// Each row breaks one rule. 4294967296 is one more than the largest accepted version, and numbers
// given as text, negatives and fractions are refused rather than converted. The extension becomes
// part of a file path, so it must start with a dot and may not contain a climbing path. The row of
// twelve characters, dot included, shows that length is limited too, without fixing where the
// limit lies.
INSTANTIATE_TEST_SUITE_P(
    Files, BadMetadataTest,
    ::testing::Values(BadMetadata{"Empty", ""}, BadMetadata{"NotJson", "fileVersion=2"},
                      BadMetadata{"Truncated", "{\"fileVersion\": 2, \"mime"}, BadMetadata{"Array", "[2]"},
                      BadMetadata{"NoVersion", "{\"mimeType\": \"image/png\"}"},
                      BadMetadata{"VersionText", "{\"fileVersion\": \"2\"}"},
                      BadMetadata{"VersionNegative", "{\"fileVersion\": -1}"},
                      BadMetadata{"VersionFraction", "{\"fileVersion\": 1.5}"},
                      BadMetadata{"VersionTooBig", "{\"fileVersion\": 4294967296}"},
                      BadMetadata{"MimeNotText", "{\"fileVersion\": 1, \"mimeType\": 7}"},
                      BadMetadata{"ExtensionClimbs", "{\"fileVersion\": 1, \"fileExtension\": \"/../../x\"}"},
                      BadMetadata{"ExtensionWithoutDot", "{\"fileVersion\": 1, \"fileExtension\": \"png\"}"},
                      BadMetadata{"ExtensionTooLong", "{\"fileVersion\": 1, \"fileExtension\": \".abcdefghijk\"}"}),
    [](const ::testing::TestParamInfo<BadMetadata>& info) { return std::string(info.param.name); });

struct MimeCase {
  const char* name;
  const char* mimeType;
  const char* extension;
};

class MimeExtensionTest : public ::testing::TestWithParam<MimeCase> {};

TEST_P(MimeExtensionTest, ComesFromTheExactContentType) {
  EXPECT_EQ(Velmora::Assets::ExtensionForMimeType(GetParam().mimeType), GetParam().extension);
}

// The match is on the whole string and minds case: "video/mp4; codecs=avc1" and "Image/PNG" get no
// extension although their plain forms do. Both spellings of the JPEG type share .jpg.
INSTANTIATE_TEST_SUITE_P(Types, MimeExtensionTest,
                         ::testing::Values(MimeCase{"Mp4", "video/mp4", ".mp4"}, MimeCase{"Html", "text/html", ".html"},
                                           MimeCase{"Png", "image/png", ".png"}, MimeCase{"Gif", "image/gif", ".gif"},
                                           MimeCase{"Jpg", "image/jpg", ".jpg"}, MimeCase{"Jpeg", "image/jpeg", ".jpg"},
                                           MimeCase{"WithParameters", "video/mp4; codecs=avc1", ""},
                                           MimeCase{"OtherCase", "Image/PNG", ""}, MimeCase{"Absent", "", ""},
                                           MimeCase{"Other", "application/zip", ""}),
                         [](const ::testing::TestParamInfo<MimeCase>& info) { return std::string(info.param.name); });

struct StatusCase {
  DownloaderStatusCode downloader;
  AssetsRequestStatusCode assets;
};

class AssetsStatusMappingTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(AssetsStatusMappingTest, FollowsTheDownloaderStatus) {
  EXPECT_EQ(Velmora::Assets::AssetsRequestStatusCodeFor(GetParam().downloader), GetParam().assets);
}

// Several downloader codes fold into one: a timeout is reported as an unknown error, and a file
// that already exists counts as a failed save. The value 77 is no listed status and checks that a
// code outside the mapping also ends as an unknown error.
INSTANTIATE_TEST_SUITE_P(
    Codes, AssetsStatusMappingTest,
    ::testing::Values(StatusCase{DownloaderStatusCode::Success, AssetsRequestStatusCode::Success},
                      StatusCase{DownloaderStatusCode::UnknownError, AssetsRequestStatusCode::UnknownError},
                      StatusCase{DownloaderStatusCode::Timeout, AssetsRequestStatusCode::UnknownError},
                      StatusCase{DownloaderStatusCode::FileSaveFailed, AssetsRequestStatusCode::ResourceSaveFailed},
                      StatusCase{DownloaderStatusCode::FileAlreadyExist, AssetsRequestStatusCode::ResourceSaveFailed},
                      StatusCase{DownloaderStatusCode::NoSpaceOnDisk, AssetsRequestStatusCode::NoSpaceOnDisk},
                      StatusCase{DownloaderStatusCode::BadWebRequest, AssetsRequestStatusCode::BadWebRequest},
                      StatusCase{DownloaderStatusCode::WebRequestCanceled, AssetsRequestStatusCode::WebRequestCanceled},
                      StatusCase{DownloaderStatusCode::ServerError, AssetsRequestStatusCode::ServerError},
                      StatusCase{static_cast<DownloaderStatusCode>(77), AssetsRequestStatusCode::UnknownError}),
    [](const ::testing::TestParamInfo<StatusCase>& info) {
      // GoogleTest needs a unique name for each case. The index guarantees that even where two
      // codes print the same text.
      return std::string(Velmora::IO::ToString(info.param.downloader)) + std::to_string(info.index);
    });

TEST(AssetsStatusMessageTest, EveryCodeHasItsMessageAndOthersNone) {
  EXPECT_EQ(GetMessage(AssetsRequestStatusCode::Success), "Loading the resource has loaded successfully.");
  EXPECT_EQ(GetMessage(AssetsRequestStatusCode::AlreadyDownloading),
            "Already downloading the assets resource by another request.");
  EXPECT_EQ(GetMessage(AssetsRequestStatusCode::ClientClosedRequest), "Client closed the request.");
  EXPECT_EQ(GetMessage(AssetsRequestStatusCode::BadWebRequest),
            "Invalid web request. Check settings of the resource variant in the config.");
  // Walks the numeric codes so that one left without a message fails here and prints its number.
  for (int code : {0, 1, 100, 101, 200, 400, 401, 402, 499, 500}) {
    EXPECT_TRUE(GetMessage(static_cast<AssetsRequestStatusCode>(code))) << code;
  }
  // 2 and 403 lie just past runs of defined codes, so a lookup by range instead of by exact value
  // would fail.
  EXPECT_FALSE(GetMessage(static_cast<AssetsRequestStatusCode>(2)));
  EXPECT_FALSE(GetMessage(static_cast<AssetsRequestStatusCode>(403)));
}

}  // namespace
