/*
 * Tests how the assets service downloads, caches, versions and deletes resources addressed by URL,
 * which it keeps under the Temp folder. The fixture starts the service with an empty resource
 * list, and Download turns the callback API into one blocking step: it starts a request, pumps
 * frames until an ending callback fires and returns what was recorded. The tests compare that
 * outcome with the scripted server's request count, the files on disk and the logged messages. A
 * cached copy is a payload plus a .meta file beside it, made either by a first download or by hand
 * at the path the URL maps to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/assets/asset_cache_paths.h"
#include "tests/framework/assets/assets_service_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

using namespace assets_test;
using engine::LogType;
using testsupport::ScriptedResponse;
using Velmora::Assets::AssetCachePaths;
using Velmora::Assets::AssetsRequestStatusCode;
using Velmora::Assets::IAssetFileDownloadRequest;
using Velmora::Assets::TextureRequest;

class TemporaryResourceTest : public AssetsServiceFixture {
 protected:
  // The resource list is handed over before Start, and it is empty, so the tests depend on nothing
  // but the URLs they request themselves.
  TemporaryResourceTest() {
    ConfigureResources(nlohmann::json::array());
    Start();
  }

  // Record of one download. Each pointer is set only by its own ending callback, so a null check
  // tells how the download ended. calls is shared by both callbacks, so a value of 1 shows that
  // exactly one of them fired, once.
  struct Outcome {
    std::vector<float> progress;
    std::shared_ptr<IAssetFileDownloadRequest> succeeded;
    std::shared_ptr<IAssetFileDownloadRequest> failed;
    int calls = 0;
  };

  Outcome Download(const std::string& url, std::uint32_t version) {
    // The record is shared with the callbacks, which capture the pointer by value. If the wait
    // below times out and a callback fires later, it still writes to live memory.
    auto outcome = std::make_shared<Outcome>();
    service->DownloadTemporaryResource(
        url, version, [outcome](float value) { outcome->progress.push_back(value); },
        [outcome](const std::shared_ptr<IAssetFileDownloadRequest>& request) {
          outcome->succeeded = request;
          ++outcome->calls;
        },
        [outcome](const std::shared_ptr<IAssetFileDownloadRequest>& request) {
          outcome->failed = request;
          ++outcome->calls;
        });
    // EXPECT is used because ASSERT macros cannot return from a function that yields a value. On a
    // timeout the failure names the URL and the caller gets a record with both pointers null,
    // which is why callers assert on succeeded or failed before dereferencing. The wait ends at
    // the first ending callback, and the returned copy does not see later ones.
    EXPECT_TRUE(FramesUntil([&] { return outcome->calls > 0; })) << url;
    return *outcome;
  }

  // The cache path of the URL, without extension.
  static std::string TemporaryPath(const std::string& url) { return AssetCachePaths::GetTemporaryCachePathForUrl(url); }
};

// Follows one resource through a first download, its files on disk, the lookup methods and a
// second request that the cache answers.
TEST_F(TemporaryResourceTest, ADownloadLandsUnderTempWithItsExtensionAndMetadata) {
  server.Route("GET", "/media/video.mp4", {.body = "movie bytes", .contentType = "video/mp4"});
  const std::string url = server.url("/media/video.mp4");
  const std::string path = TemporaryPath(url);
  // The file name in the URL, without its extension, starts the cached name; the part after the
  // underscore is left open here.
  EXPECT_TRUE(path.starts_with("Temp/video_")) << path;

  const Outcome outcome = Download(url, 1);
  // The message checks failed for null because after a timeout neither callback has set its
  // pointer.
  ASSERT_TRUE(outcome.succeeded) << (outcome.failed ? outcome.failed->Error() : "");
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.succeeded->IsSuccessful());
  EXPECT_EQ(outcome.succeeded->StatusCode(), AssetsRequestStatusCode::Success);
  EXPECT_EQ(outcome.succeeded->DestinationPath(), Data(path + ".mp4").string());
  EXPECT_EQ(outcome.succeeded->FileUrl(), url);
  EXPECT_EQ(outcome.progress.back(), 1.0f);
  EXPECT_EQ(ReadFile(Data(path + ".mp4")), "movie bytes");
  // The whole JSON object is compared, so an additional key in the metadata would fail the test as
  // well as a wrong value.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(Data(path + ".meta"))),
            (nlohmann::json{{"fileVersion", 1}, {"mimeType", "video/mp4"}, {"fileExtension", ".mp4"}}));
  // The full listing is compared, so a leftover partial file would show up here. The order counts
  // too: .meta comes before .mp4.
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{path + ".meta", path + ".mp4"}));
  EXPECT_EQ(Count(LogType::Log, "Downloading resource \"" + url + "\" from remote server..."), 1);
  EXPECT_EQ(service->GetCachedTemporaryResourcePath(url), Data(path + ".mp4").string());
  EXPECT_TRUE(service->IsTemporaryResourceUpToDate(url, 1));

  const Outcome again = Download(url, 1);
  ASSERT_TRUE(again.succeeded);
  EXPECT_EQ(again.succeeded->DestinationPath(), Data(path + ".mp4").string());
  // A cache hit still reports progress, but as a single 1.0 with no steps before it.
  EXPECT_EQ(again.progress, std::vector<float>{1.0f});
  EXPECT_EQ(server.requestCount(), 1u) << "the cached copy answers the second request";
}

// One request against a copy cached as version 2. downloadsAgain tells whether the server must be
// asked, and warns whether the cached version being above the requested one must be logged.
struct VersionCase {
  const char* name;
  std::uint32_t requested;
  bool downloadsAgain;
  bool warns;
};

class TemporaryVersionTest : public TemporaryResourceTest, public ::testing::WithParamInterface<VersionCase> {};

// The cached copy is usable when its version is at least the requested one. Requesting 1 keeps the
// file and warns because 2 is above 1, requesting 2 keeps it silently, and requesting 3 downloads
// "fresh" and stores version 3.
TEST_P(TemporaryVersionTest, ACachedVersion2IsUsedUpToItsVersionAndFetchedAgainAbove) {
  server.Route("GET", "/ad.png", {.body = "fresh", .contentType = "image/png"});
  const std::string url = server.url("/ad.png");
  const std::string path = TemporaryPath(url);
  // Payload and metadata are both written by hand, since a copy that lacks either one does not
  // count as cached.
  WriteFile(Data(path + ".png"), "cached");
  WriteFile(Data(path + ".meta"), R"({"fileVersion":2,"mimeType":"image/png","fileExtension":".png"})");

  const Outcome outcome = Download(url, GetParam().requested);
  ASSERT_TRUE(outcome.succeeded);
  EXPECT_EQ(server.requestCount(), GetParam().downloadsAgain ? 1u : 0u);
  EXPECT_EQ(ReadFile(Data(path + ".png")), GetParam().downloadsAgain ? "fresh" : "cached");
  const auto metadata = nlohmann::json::parse(ReadFile(Data(path + ".meta")));
  // Reusing the copy must not rewrite its metadata: after a request for version 1 the stored
  // version is still 2.
  EXPECT_EQ(metadata["fileVersion"], GetParam().downloadsAgain ? GetParam().requested : 2u);
  EXPECT_EQ(Count(LogType::Warning, "Cached resource for URL '" + url +
                                        "' version is higher than required. It can cause unexpected error in future "
                                        "updates."),
            GetParam().warns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, TemporaryVersionTest,
                         ::testing::Values(VersionCase{"Lower", 1, false, true}, VersionCase{"Same", 2, false, false},
                                           VersionCase{"Higher", 3, true, false}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                           // The case name becomes the last part of the test name, so it must be
                           // unique and made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

// The content type decides the extension, not the URL. With the codecs parameter attached no
// extension is found, and the .mp4 in the URL does not stand in for it, so the payload lies at the
// bare path while the metadata keeps the full type.
TEST_F(TemporaryResourceTest, AContentTypeWithParametersGetsNoExtension) {
  server.Route("GET", "/clip.mp4", {.body = "movie", .contentType = "video/mp4; codecs=avc1"});
  const std::string url = server.url("/clip.mp4");
  const Outcome outcome = Download(url, 1);
  ASSERT_TRUE(outcome.succeeded);
  const std::string path = TemporaryPath(url);
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{path, path + ".meta"}));
  const auto metadata = nlohmann::json::parse(ReadFile(Data(path + ".meta")));
  EXPECT_EQ(metadata["mimeType"], "video/mp4; codecs=avc1");
  EXPECT_EQ(metadata["fileExtension"], "");
}

TEST_F(TemporaryResourceTest, AnEmptyUrlFailsWithoutARequest) {
  std::vector<float> progress;
  int failed = 0;
  std::shared_ptr<IAssetFileDownloadRequest> request = nullptr;
  // No frames are pumped here: the callbacks must run inside the call, which the checks right
  // after it prove. Progress still reaches 1.0 although nothing was downloaded.
  service->DownloadTemporaryResource(
      "", 1, [&](float value) { progress.push_back(value); }, [](const auto&) { FAIL(); },
      [&](const std::shared_ptr<IAssetFileDownloadRequest>& given) {
        ++failed;
        request = given;
      });
  EXPECT_EQ(failed, 1);
  // The failure callback receives a null request for an empty URL, so a handler has to check it
  // before reading the error. The failed count shows that the null was really passed and is not
  // just the initial value.
  EXPECT_EQ(request, nullptr);
  EXPECT_EQ(progress, std::vector<float>{1.0f});
  EXPECT_EQ(Count(LogType::Error, "Invalid url ``."), 1);
}

TEST_F(TemporaryResourceTest, AFailedDownloadLeavesNeitherFileNorMetadataNorFolder) {
  server.Route("GET", "/gone.png", {.status = 404, .body = "not here"});
  // This route drops the connection during a 64 KiB body, so the loop covers a broken transfer as
  // well as an error status. Both must clean up in the same way.
  server.Route("GET", "/cut.png", {.contentType = "image/png", .generatedBytes = 64 * 1024, .dropConnection = true});
  for (const char* route : {"/gone.png", "/cut.png"}) {
    SCOPED_TRACE(route);
    const Outcome outcome = Download(server.url(route), 1);
    ASSERT_TRUE(outcome.failed);
    EXPECT_FALSE(outcome.failed->IsSuccessful());
    EXPECT_TRUE(outcome.failed->IsDone());
    EXPECT_FALSE(outcome.failed->Error().empty());
    EXPECT_TRUE(CachedFiles().empty());
    EXPECT_FALSE(fs::exists(Data("Temp"))) << "an emptied Temp folder goes too";
  }
  // The loop checks only what both failures share. The status code is checked for the 404 alone.
  EXPECT_EQ(Download(server.url("/gone.png"), 1).failed->StatusCode(), AssetsRequestStatusCode::BadWebRequest);
}

// Version 1 is cached and version 2 is requested, so the service has to ask the server, which
// answers 500. A failed refresh must leave both the old payload and its metadata, or the final
// check for version 1 would no longer hold.
TEST_F(TemporaryResourceTest, AFailedRefreshKeepsTheOldCopyUsable) {
  server.Route("GET", "/ad.png", {.status = 500, .body = "down"});
  const std::string url = server.url("/ad.png");
  const std::string path = TemporaryPath(url);
  WriteFile(Data(path + ".png"), "old");
  WriteFile(Data(path + ".meta"), R"({"fileVersion":1,"mimeType":"image/png","fileExtension":".png"})");

  const Outcome outcome = Download(url, 2);
  ASSERT_TRUE(outcome.failed);
  // A 500 maps to ServerError, while the 404 in the test above maps to BadWebRequest.
  EXPECT_EQ(outcome.failed->StatusCode(), AssetsRequestStatusCode::ServerError);
  EXPECT_EQ(outcome.failed->Error(), "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{path + ".meta", path + ".png"}));
  EXPECT_EQ(ReadFile(Data(path + ".png")), "old");
  EXPECT_TRUE(service->IsTemporaryResourceUpToDate(url, 1));
}

TEST_F(TemporaryResourceTest, AWriteFailureMidDownloadLeavesNothingAndKeepsTheOldCopy) {
  server.Route("GET", "/big.mp4", {.contentType = "video/mp4", .generatedBytes = 2 * 1024 * 1024});
  const std::string url = server.url("/big.mp4");
  const std::string path = TemporaryPath(url);
  WriteFile(Data(path + ".mp4"), "old movie");
  WriteFile(Data(path + ".meta"), R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})");

  Outcome outcome;
  {
    // The body is 2 MiB and the limit 256 KiB, so writing fails after part of the body has been
    // stored. The limit lives in its own block so that it covers the download and not the checks
    // that follow.
    testsupport::FileSizeLimit limit(256 * 1024);
    outcome = Download(url, 2);
  }
  ASSERT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.failed->StatusCode(), AssetsRequestStatusCode::ResourceSaveFailed);
  // The exact listing shows that the partly written file is gone, and the next check that it never
  // replaced the old movie.
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{path + ".meta", path + ".mp4"}));
  EXPECT_EQ(ReadFile(Data(path + ".mp4")), "old movie");
}

TEST_F(TemporaryResourceTest, AnUnwritableCacheFolderFailsTheDownloadAndWritesNothing) {
  server.Route("GET", "/ad.png", {.body = "x", .contentType = "image/png"});
  // A plain file named Temp makes creating the folder fail. Unlike removed write permissions, this
  // also works when the tests run as a privileged user.
  WriteFile(Data("Temp"), "a file where the cache folder should be");
  const Outcome outcome = Download(server.url("/ad.png"), 1);
  ASSERT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.failed->StatusCode(), AssetsRequestStatusCode::ResourceSaveFailed);
  EXPECT_NE(outcome.failed->Error().find("could not create the download folder"), std::string::npos)
      << outcome.failed->Error();
  EXPECT_EQ(ReadFile(Data("Temp")), "a file where the cache folder should be");
}

TEST_F(TemporaryResourceTest, ATemporaryTextureLoadsAfterItsDownloadAndThenFromTheCache) {
  // Width and height differ so that a mix-up of the two would be noticed.
  server.Route("GET", "/ads/banner.png", {.body = Png(4, 3), .contentType = "image/png"});
  const std::string url = server.url("/ads/banner.png");
  int ended = 0;
  const auto request = service->LoadTemporaryTexture(url, 1, [&](TextureRequest&) { ++ended; });
  // The request is handed back while its download is still running, so callers must wait for
  // IsDone before reading the texture.
  EXPECT_EQ(request->State, Velmora::Assets::AssetRequestState::Downloading);
  ASSERT_TRUE(FramesUntil([&] { return request->IsDone; }));
  EXPECT_EQ(ended, 1);
  ASSERT_TRUE(request->IsSuccessful) << request->Error;
  ASSERT_NE(request->LoadedTexture, nullptr);
  EXPECT_EQ(request->LoadedTexture->width(), 4);
  EXPECT_EQ(request->LoadedTexture->height(), 3);
  EXPECT_EQ(Count(LogType::Log, "Will download resource '" + url + "' from remote server."), 1);
  EXPECT_TRUE(fs::exists(Data(TemporaryPath(url) + ".png"))) << "loaded from where the extension put it";

  // There is no frame loop for this second load: a cached texture has to be finished when the call
  // returns.
  const auto cached = service->LoadTemporaryTexture(url, 1);
  EXPECT_TRUE(cached->IsDone) << "a cached texture loads in the call";
  EXPECT_TRUE(cached->IsSuccessful);
  EXPECT_EQ(Count(LogType::Log,
                  "Will load resource '" + url + "' from local cache under path '" + TemporaryPath(url) + ".png'."),
            1);
  EXPECT_EQ(server.requestCount(), 1u);
}

// The download itself succeeds and only the decoding fails, so the status is ResourceLoadFailed
// and not one of the download errors. The same text is expected on the request and, wrapped, once
// in the log.
TEST_F(TemporaryResourceTest, APictureThatDoesNotDecodeFailsTheTexture) {
  server.Route("GET", "/broken.png", {.body = "not a picture", .contentType = "image/png"});
  const auto request = service->LoadTemporaryTexture(server.url("/broken.png"), 1);
  ASSERT_TRUE(FramesUntil([&] { return request->IsDone; }));
  EXPECT_FALSE(request->IsSuccessful);
  EXPECT_EQ(request->LoadedTexture, nullptr);
  EXPECT_EQ(request->StatusCode, AssetsRequestStatusCode::ResourceLoadFailed);
  EXPECT_EQ(request->Error, "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.");
  EXPECT_EQ(Count(LogType::Error, "Asset request finished with an error: \"" + request->Error + "\"."), 1);
}

TEST_F(TemporaryResourceTest, ATemporaryArchiveLoadsOverFramesAndAgainFromTheCache) {
  server.Route("GET", "/packs/promo.zip",
               {.body = Archive("promo", {{"banner.txt", "hello"}, {"big.bin", std::string(64 * 1024, 'b')}}),
                .contentType = "application/zip"});
  const std::string url = server.url("/packs/promo.zip");
  std::vector<float> progress;
  const auto request = service->LoadTemporaryBundle(
      url, 1, {}, [&](Velmora::Assets::BundleRequest& r) { progress.push_back(r.Progress()); });
  ASSERT_TRUE(FramesUntil([&] { return request->IsDone; }));
  ASSERT_TRUE(request->IsSuccessful) << request->Error;
  ASSERT_NE(request->Bundle, nullptr);
  EXPECT_EQ(request->Bundle->name(), "promo");
  EXPECT_EQ(request->Bundle->LoadAssetText("banner"), "hello");
  EXPECT_EQ(progress.back(), 1.0f);

  // The bundle is unloaded before it is requested again, because loading one that is still loaded
  // is an error, as the message in the corrupt archive test says.
  request->Bundle->Unload();
  const auto cached = service->LoadTemporaryBundle(url, 1);
  // Unlike a cached texture, a cached bundle is waited for over frames.
  ASSERT_TRUE(FramesUntil([&] { return cached->IsDone; }));
  EXPECT_TRUE(cached->IsSuccessful) << cached->Error;
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(TemporaryResourceTest, ACorruptArchiveFailsAndLeavesNothingLoaded) {
  server.Route("GET", "/bad.zip", {.body = std::string(2048, 'z'), .contentType = "application/zip"});
  const auto request = service->LoadTemporaryBundle(server.url("/bad.zip"), 1);
  ASSERT_TRUE(FramesUntil([&] { return request->IsDone; }));
  EXPECT_FALSE(request->IsSuccessful);
  EXPECT_EQ(request->Bundle, nullptr);
  EXPECT_EQ(request->StatusCode, AssetsRequestStatusCode::ResourceLoadFailed);
  EXPECT_EQ(request->Error, "Requested asset bundle cannot be loaded. Make sure it has not been loaded already.");
  // The list of loaded archives is global, so this shows that the failed load did not leave an
  // entry behind for later loads to trip over.
  EXPECT_TRUE(engine::AssetArchive::GetAllLoaded().empty());
}

// Deleting takes the URL alone; the service finds the payload and its metadata from it. Temp goes
// too once it is empty, and the path lookup then returns nullopt.
TEST_F(TemporaryResourceTest, DeletingATemporaryResourceTakesItsMetadataAndEmptiedFolder) {
  server.Route("GET", "/ad.gif", {.body = "gif", .contentType = "image/gif"});
  const std::string url = server.url("/ad.gif");
  ASSERT_TRUE(Download(url, 1).succeeded);
  service->DeleteTemporaryResource(url);
  EXPECT_TRUE(CachedFiles().empty());
  EXPECT_FALSE(fs::exists(Data("Temp")));
  EXPECT_EQ(service->GetCachedTemporaryResourcePath(url), std::nullopt);
}

TEST_F(TemporaryResourceTest, CorruptOrHalfCachedCopiesCountAsNotCached) {
  server.Route("GET", "/ad.png", {.body = "fresh", .contentType = "image/png"});
  const std::string url = server.url("/ad.png");
  const std::string path = TemporaryPath(url);
  // Three ways for a copy to be unusable: a version that is not a number, an empty metadata file,
  // and valid metadata without its payload. The last one claims version 5, above the requested 1,
  // so the version alone must not be enough.
  const std::vector<std::pair<std::string, std::string>> states = {
      {"corrupt", "{\"fileVersion\": \"two\"}"},
      {"empty", ""},
      {"metadataOnly", R"({"fileVersion":5,"fileExtension":".png"})"}};
  for (const auto& [name, meta] : states) {
    SCOPED_TRACE(name);
    // The previous pass ended with a valid fresh copy, which would hide the state under test if it
    // stayed.
    fs::remove_all(Data("Temp"));
    WriteFile(Data(path + ".meta"), meta);
    if (name != "metadataOnly") WriteFile(Data(path + ".png"), "stale");
    EXPECT_FALSE(service->IsTemporaryResourceUpToDate(url, 1));
    const Outcome outcome = Download(url, 1);
    ASSERT_TRUE(outcome.succeeded);
    EXPECT_EQ(ReadFile(Data(path + ".png")), "fresh");
  }
}

}  // namespace
