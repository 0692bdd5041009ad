/*
 * Checks that names and URLs taken from configuration or callers cannot make the service read,
 * write or move files outside its cache folders. Two parameterised suites feed it bad resource
 * names and bad URL segments, and expect a clear failure before the server is contacted. Further
 * tests cover URLs that resemble paths and an earlier cache location that leads out of the data
 * folder. Besides the returned errors, they compare the files on disk and the number of server
 * requests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/framework/assets/assets_service_fixture.h"

namespace {

using namespace assets_test;
using Velmora::Assets::AssetsRequestStatusCode;
using Velmora::Assets::IAssetFileDownloadRequest;

// One bad name. An empty variant means the bad name is the resource's own and the default variant
// is used; mentions is a piece of text the error must contain.
struct UnsafeName {
  const char* name;
  std::string resource;
  std::string variant;
  const char* mentions;
};

class UnsafeResourceNameTest : public AssetsServiceFixture, public ::testing::WithParamInterface<UnsafeName> {
 protected:
  UnsafeResourceNameTest() {
    // The file really is available, so without the name check the download would succeed. That
    // makes the later count of zero requests meaningful.
    server.Route("GET", "/assets/file.png", {.body = Png(1, 1), .contentType = "image/png"});
    nlohmann::json resource = {{"identifier", GetParam().resource}};
    if (GetParam().variant.empty()) {
      resource["defaultVariant"] = {{"serverRelativePath", "file.png"}};
    } else {
      resource["variants"] =
          nlohmann::json::array({{{"identifier", GetParam().variant}, {"serverRelativePath", "file.png"}}});
    }
    ConfigureResources(nlohmann::json::array({resource}));
    Start();
  }
  std::optional<std::string> Variant() const {
    return GetParam().variant.empty() ? std::nullopt : std::optional<std::string>(GetParam().variant);
  }
  // Every regular file anywhere under the folder that holds the data folder.
  std::vector<std::string> FilesAround() const {
    std::vector<std::string> files;
    const fs::path root = world.dataDirectory().parent_path();
    for (const auto& entry : fs::recursive_directory_iterator(world.dataDirectory())) {
      if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    // The parent folder is shared with others, so only files directly in it whose name contains
    // "escape" are taken. The bad names that climb out use that word, and unrelated files cannot
    // upset the before and after comparison.
    for (const auto& entry : fs::directory_iterator(root)) {
      if (entry.is_regular_file() && entry.path().filename().string().find("escape") != std::string::npos) {
        files.push_back(entry.path().string());
      }
    }
    return files;
  }
};

TEST_P(UnsafeResourceNameTest, NeverLandsOutsideTheCacheAndFailsClearly) {
  const auto before = FilesAround();
  // Calls that return or report a request fail through its status, within the call. The three
  // calls further down have no request to carry an error, so they throw instead.
  const auto request = service->LoadTexture(GetParam().resource, Variant());
  EXPECT_TRUE(request->IsDone);
  EXPECT_FALSE(request->IsSuccessful);
  EXPECT_EQ(request->StatusCode, AssetsRequestStatusCode::BadWebRequest);
  EXPECT_NE(request->Error.find("cannot be cached"), std::string::npos) << request->Error;
  EXPECT_NE(request->Error.find(GetParam().mentions), std::string::npos) << request->Error;

  std::shared_ptr<IAssetFileDownloadRequest> failed;
  service->DownloadResource(GetParam().resource, Variant(), {}, {},
                            [&](const std::shared_ptr<IAssetFileDownloadRequest>& r) { failed = r; });
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->StatusCode(), AssetsRequestStatusCode::BadWebRequest);
  EXPECT_THROW(service->IsResourceUpToDate(GetParam().resource, Variant()), std::invalid_argument);
  EXPECT_THROW(service->DeleteCachedResource(GetParam().resource, Variant()), std::invalid_argument);
  EXPECT_THROW(service->GetCachedResourcePath(GetParam().resource, Variant()), std::invalid_argument);

  // Gives a transfer started by mistake some frames to reach the server before the count is read.
  world.Frames(3);
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(FilesAround(), before);
}

// From AssetBundles, "../../escape" climbs past the data folder to a file beside it; a variant
// starts one level deeper, in AssetBundles/icon, and needs three steps for the same place. The NUL
// case passes its length, 4 + 1 + 6 = 11, because the string would otherwise end at "logo". The
// long name has 400 bytes against a limit of 180.
INSTANTIATE_TEST_SUITE_P(
    Names, UnsafeResourceNameTest,
    ::testing::Values(UnsafeName{"ClimbingResource", "../../escape", "", "leaves its base folder"},
                      UnsafeName{"ClimbingVariant", "icon", "../../../escape", "leaves its base folder"},
                      UnsafeName{"AbsoluteVariant", "icon", "/tmp/escape", "has an empty folder name"},
                      UnsafeName{"Backslashes", "..\\..\\escape", "", "contains a backslash"},
                      UnsafeName{"Nul", std::string("logo\0escape", 11), "", "contains a NUL character"},
                      UnsafeName{"VeryLong", std::string(400, 'x'), "", "names are limited to 180 bytes"},
                      UnsafeName{"CurrentFolder", "./logo", "", "has a \".\" part"}),
    [](const ::testing::TestParamInfo<UnsafeName>& info) { return std::string(info.param.name); });

// The segment is appended to /media/ on the local server; mentions is a piece of text the error
// must contain.
struct UnsafeUrl {
  const char* name;
  std::string lastSegment;
  const char* mentions;
};

class UnsafeTemporaryUrlTest : public AssetsServiceFixture, public ::testing::WithParamInterface<UnsafeUrl> {
 protected:
  UnsafeTemporaryUrlTest() {
    ConfigureResources(nlohmann::json::array());
    Start();
  }
};

TEST_P(UnsafeTemporaryUrlTest, FailsBeforeAnyRequestAndWritesNothing) {
  const std::string url = server.url("/media/") + GetParam().lastSegment;
  std::shared_ptr<IAssetFileDownloadRequest> failed;
  std::vector<float> progress;
  // The failure callback runs before the call returns, and progress is reported exactly once, as
  // 1, even though nothing was transferred.
  service->DownloadTemporaryResource(
      url, 1, [&](float value) { progress.push_back(value); }, [](const auto&) { ADD_FAILURE(); },
      [&](const std::shared_ptr<IAssetFileDownloadRequest>& r) { failed = r; });
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->IsDone());
  EXPECT_EQ(failed->StatusCode(), AssetsRequestStatusCode::BadWebRequest);
  EXPECT_NE(failed->Error().find(GetParam().mentions), std::string::npos) << failed->Error();
  EXPECT_EQ(progress, std::vector<float>{1.0f});

  const auto texture = service->LoadTemporaryTexture(url, 1);
  EXPECT_TRUE(texture->IsDone);
  EXPECT_EQ(texture->StatusCode, AssetsRequestStatusCode::BadWebRequest);
  // Unlike the calls for configured resources, these do not throw for a bad name: the answers are
  // "not up to date" and "no path", and deleting does nothing.
  EXPECT_FALSE(service->IsTemporaryResourceUpToDate(url, 1));
  EXPECT_EQ(service->GetCachedTemporaryResourcePath(url), std::nullopt);
  service->DeleteTemporaryResource(url);

  world.Frames(3);
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(CachedFiles().empty());
}

// The long segment has 300 + 4 = 304 bytes against a limit of 180. The NUL case again gives its
// length, 4 + 1 + 4 = 9, to keep the part after the NUL.
INSTANTIATE_TEST_SUITE_P(Urls, UnsafeTemporaryUrlTest,
                         ::testing::Values(UnsafeUrl{"VeryLongSegment", std::string(300, 'v') + ".mp4",
                                                     "names are limited to 180 bytes"},
                                           UnsafeUrl{"Backslashes", "..\\..\\escape.mp4", "contains a backslash"},
                                           UnsafeUrl{"Nul", std::string("clip\0.mp4", 9), "contains a NUL character"}),
                         [](const ::testing::TestParamInfo<UnsafeUrl>& info) { return std::string(info.param.name); });

TEST_F(AssetsServiceFixture, UrlsThatLookLikePathsStayInsideTemp) {
  ConfigureResources(nlohmann::json::array());
  Start();
  // "%2e" is an encoded dot, so the last path decodes to "/../../escape.png", which from Temp
  // would land beside the data folder.
  for (const std::string path : {"/..", "/media/...", "/%2e%2e/%2e%2e/escape.png"}) {
    SCOPED_TRACE(path);
    server.Route("GET", path, {.body = "x", .contentType = "image/png"});
    bool done = false;
    // Success and failure both count as done: these URLs may be accepted or refused, and only the
    // place of any file written matters.
    service->DownloadTemporaryResource(
        server.url(path), 1, {}, [&](const auto&) { done = true; }, [&](const auto&) { done = true; });
    ASSERT_TRUE(FramesUntil([&] { return done; }));
  }
  for (const std::string& file : CachedFiles()) EXPECT_TRUE(file.starts_with("Temp/")) << file;
  EXPECT_FALSE(fs::exists(world.dataDirectory().parent_path() / "escape.png"));
}

}  // namespace

namespace {

using namespace assets_test;

TEST_F(AssetsServiceFixture, AnEarlierLocationOutsideTheCacheIsNeverReadOrMoved) {
  // AssetBundles/../../<sibling>/logo.png is a folder beside the data folder.
  const fs::path outside = scratch / "logo.png";
  WriteFile(outside, Png(1, 1));
  // Version 9 is well above what is required, so this copy would be taken if the service looked at
  // it.
  WriteFile(outside.string() + ".meta", R"({"fileVersion":9,"mimeType":"image/png","fileExtension":""})");
  const std::string climbing = "../../" + scratch.filename().string() + "/logo.png";
  ConfigureResources(
      nlohmann::json::array({{{"identifier", "logo"}, {"defaultVariant", {{"serverRelativePath", climbing}}}}}));
  Start();
  // No route is set up and the result is not checked; the request only has to end. What counts is
  // that both outside files remain and no move is logged.
  const auto request = service->LoadTexture("logo");
  ASSERT_TRUE(FramesUntil([&] { return request->IsDone; }));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(outside.string() + ".meta"));
  EXPECT_EQ(Count(engine::LogType::Log, "Moving resource \"logo\" to the new path..."), 0);
  // The skipped location must be reported exactly once, and no other warning may appear.
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 1u);
  EXPECT_NE(world.log().Messages(engine::LogType::Warning).front().find("is not looked at"), std::string::npos);
}

}  // namespace
