/*
 * Tests the cache clean-up that the assets service performs when it starts. Each test lays out
 * files under AssetBundles or Temp, starts the service, then compares what is left on disk and
 * what was logged. Configured files are kept according to the resources in the configuration,
 * temporary ones according to how long ago they were last used. The setup must come before Start,
 * since the clean-up works on what it finds then.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/framework/assets/assets_service_fixture.h"

namespace {

using namespace assets_test;
using namespace std::chrono_literals;
using engine::LogType;

class CacheCleanupTest : public AssetsServiceFixture {
 protected:
  // Writes a data file and its metadata as a pair. The extension goes on the data file only:
  // "old/deep/thing" with ".png" gives thing.png and thing.meta, and the metadata records the
  // extension that leads back to the data.
  void WriteCached(const std::string& path, const std::string& extension = "", std::uint32_t version = 1) {
    WriteFile(Data(path + extension), "data");
    WriteFile(Data(path + ".meta"),
              nlohmann::json{{"fileVersion", version}, {"mimeType", ""}, {"fileExtension", extension}}.dump());
  }
};

TEST_F(CacheCleanupTest, UndefinedConfiguredFilesGoWithTheirEmptiedFoldersAndDefinedOnesStay) {
  // Defines three cache paths: logo through its default variant, and icon/hd and icon/sd through
  // named ones. That leaves icon/xl and old/deep/thing undefined.
  ConfigureResources(
      nlohmann::json::array({{{"identifier", "logo"}, {"defaultVariant", {{"serverRelativePath", "logo.png"}}}},
                             {{"identifier", "icon"},
                              {"variants", nlohmann::json::array({{{"identifier", "hd"}}, {{"identifier", "sd"}}})}}}));
  WriteCached("AssetBundles/logo");
  WriteCached("AssetBundles/icon/hd");
  WriteCached("AssetBundles/icon/sd");
  WriteCached("AssetBundles/old/deep/thing", ".png");
  WriteCached("AssetBundles/icon/xl");
  // The clean-up finds entries through their metadata, so a data file on its own survives even
  // though nothing defines it.
  WriteFile(Data("AssetBundles/icon/orphan"), "data without metadata is not listed");
  Start();

  EXPECT_EQ(CachedFiles(),
            (std::vector<std::string>{"AssetBundles/icon/hd", "AssetBundles/icon/hd.meta", "AssetBundles/icon/orphan",
                                      "AssetBundles/icon/sd", "AssetBundles/icon/sd.meta", "AssetBundles/logo",
                                      "AssetBundles/logo.meta"}));
  EXPECT_FALSE(fs::exists(Data("AssetBundles/old")));
  EXPECT_EQ(Count(LogType::Log, "Removed undefined assets resource from the cache: AssetBundles/old/deep/thing.png"),
            1);
  EXPECT_EQ(Count(LogType::Log, "Removed undefined assets resource from the cache: AssetBundles/icon/xl"), 1);
}

TEST_F(CacheCleanupTest, BrokenMetadataNeverStopsTheCleanUp) {
  ConfigureResources(nlohmann::json::array());
  WriteFile(Data("AssetBundles/a.meta"), "{not json");
  WriteFile(Data("AssetBundles/a"), "data");
  // Valid metadata with no data file beside it; the entry still has to go.
  WriteFile(Data("AssetBundles/b.meta"), R"({"fileVersion":1})");
  WriteFile(Data("AssetBundles/c.meta"), "");
  // Followed literally from AssetBundles/d, the three climbs leave d, then AssetBundles, then the
  // folder holding it, and arrive at the file written next. That file must survive while the
  // metadata itself is removed.
  WriteFile(Data("AssetBundles/d.meta"), R"({"fileVersion":1,"fileExtension":"/../../../escape"})");
  WriteFile(world.dataDirectory().parent_path() / "escape", "outside");
  Start();
  EXPECT_EQ(CachedFiles(), std::vector<std::string>{"AssetBundles/c.meta"}) << "an empty metadata file is not listed";
  EXPECT_EQ(ReadFile(world.dataDirectory().parent_path() / "escape"), "outside");
  // This file lies beside the data directory, not in it, so the test removes it itself.
  fs::remove(world.dataDirectory().parent_path() / "escape");
}

struct RetentionCase {
  const char* name;
  int retentionDays;  // 0: the default
  std::chrono::hours unused;
  bool removed;
};

// The base is already a GoogleTest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RetentionTest : public CacheCleanupTest, public ::testing::WithParamInterface<RetentionCase> {};

TEST_P(RetentionTest, TemporaryFilesUnusedForLongerThanTheRetentionGoAtTheNextStart) {
  nlohmann::json node = {{"resources", nlohmann::json::array()}};
  // For 0 the key is left out altogether, so the service falls back on its own default.
  if (GetParam().retentionDays > 0) node["temporaryResourcesRetention"] = GetParam().retentionDays;
  Configure(node);
  WriteCached("Temp/video_1", ".mp4");
  WriteCached("Temp/nested/pic_2", ".png");
  // Only the data files are aged. Their metadata keeps a fresh time and is still expected to go
  // with them.
  Age(Data("Temp/video_1.mp4"), GetParam().unused);
  Age(Data("Temp/nested/pic_2.png"), GetParam().unused);
  Start();
  if (GetParam().removed) {
    EXPECT_TRUE(CachedFiles().empty());
    EXPECT_TRUE(fs::is_directory(Data("Temp/nested"))) << "temporary clean-up leaves folders";
    EXPECT_EQ(Count(LogType::Log, "Removed unused assets temporary file from the cache: Temp/video_1.mp4"), 1);
    EXPECT_EQ(Count(LogType::Log, "Removed unused assets temporary file from the cache: Temp/nested/pic_2.png"), 1);
  } else {
    // Two data files and their two metadata files.
    EXPECT_EQ(CachedFiles().size(), 4u);
  }
}

// Eight and six days lie on either side of the seven day default. The other two rows show that a
// configured period replaces it in both directions.
INSTANTIATE_TEST_SUITE_P(Ages, RetentionTest,
                         ::testing::Values(RetentionCase{"EightDaysDefault", 0, 24h * 8, true},
                                           RetentionCase{"SixDaysDefault", 0, 24h * 6, false},
                                           RetentionCase{"TwoDaysOfOne", 1, 24h * 2, true},
                                           RetentionCase{"EightDaysOfThirty", 30, 24h * 8, false}),
                         [](const ::testing::TestParamInfo<RetentionCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CacheCleanupTest, AFileServedFromTheCacheCountsAsUsed) {
  ConfigureResources(nlohmann::json::array());
  Start();
  server.Route("GET", "/ad.mp4", {.body = "movie", .contentType = "video/mp4"});
  server.Route("GET", "/ad.png", {.body = Png(2, 2), .contentType = "image/png"});
  const std::string movie = server.url("/ad.mp4");
  const std::string picture = server.url("/ad.png");
  bool done = false;
  service->DownloadTemporaryResource(movie, 1, {}, [&](const auto&) { done = true; }, {});
  const auto first = service->LoadTemporaryTexture(picture, 1);
  ASSERT_TRUE(FramesUntil([&] { return done && first->IsDone; }));
  const auto moviePath = service->GetCachedTemporaryResourcePath(movie);
  const auto picturePath = service->GetCachedTemporaryResourcePath(picture);
  ASSERT_TRUE(moviePath && picturePath);
  // Eight days is past the default retention, so without a new use the next start would remove
  // both files.
  Age(*moviePath, 24h * 8);
  Age(*picturePath, 24h * 8);

  done = false;
  service->DownloadTemporaryResource(movie, 1, {}, [&](const auto&) { done = true; }, {});
  // No frame has run since the call, so the completion callback must have been called directly
  // from the cache.
  ASSERT_TRUE(done) << "answered from the cache";
  ASSERT_TRUE(service->LoadTemporaryTexture(picture, 1)->IsSuccessful) << "loaded from the cache";
  // A new service stands in for the next launch, whose start runs the clean-up again. Both files
  // survive because serving them renewed their time of use.
  service = std::make_unique<Velmora::Assets::AssetsService>();
  Start();
  EXPECT_TRUE(fs::exists(*moviePath)) << "the access just now keeps it";
  EXPECT_TRUE(fs::exists(*picturePath));
  // One request for each file from the first download; the later loads never reached the server.
  EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(CacheCleanupTest, LeftoversOfInterruptedDownloadsAreRemoved) {
  ConfigureResources(nlohmann::json::array());
  // These four names cover the stages a broken-off write can leave behind, for data and metadata
  // alike. The complete pair written after them has to stay.
  WriteFile(Data("Temp/video_1.3.download"), "half");
  WriteFile(Data("Temp/video_1.3.download.4242-0.part"), "half");
  WriteFile(Data("Temp/video_1.3.meta.download"), "{}");
  WriteFile(Data("AssetBundles/logo.meta.4242-1.tmp"), "{}");
  WriteCached("Temp/kept_2");
  Start();
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{"Temp/kept_2", "Temp/kept_2.meta"}));
  EXPECT_EQ(Count(LogType::Log, "[Assets] Removed an unfinished download from the cache: Temp/video_1.3.download"), 1);
}

TEST_F(CacheCleanupTest, WithoutItsNodeTheServiceStartsEmptyAndSaysSo) {
  // Nothing was configured, so the service runs on defaults: a timeout of 60000 and seven days of
  // retention, announced by a single warning. Deinitialize then drops the node, and ConfigNode
  // answers null.
  Start();
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_EQ(service->ConfigNode()->timeout, 60000);
  EXPECT_EQ(service->ConfigNode()->TemporaryResourcesRetentionTimeSpan(), 24h * 7);
  EXPECT_EQ(world.log().Messages(LogType::Warning).size(), 1u);
  service->Deinitialize();
  EXPECT_FALSE(service->IsInitialized());
  EXPECT_EQ(service->ConfigNode(), nullptr);
}

}  // namespace
