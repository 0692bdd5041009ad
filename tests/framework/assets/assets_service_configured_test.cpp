/*
 * Checks how the assets service finds a resource named in its configuration: in memory, in the
 * cache folder, in the packaged files, or by download from a local HTTP server. A test writes the
 * configuration before it starts the service, because the node is read at start, then issues loads
 * and runs frames until the request is done. Which source was used is told by the texture's width,
 * the count of exact log messages, the number of server requests and the files left in the data
 * folder. Argument errors are expected as exceptions, failed transfers as finished requests with a
 * status code.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/assets/asset_file_download_request.h"
#include "framework/core/service_registry.h"
#include "tests/framework/assets/assets_service_fixture.h"

namespace {

using namespace assets_test;
using engine::LogType;
using Velmora::Assets::AssetRequestState;
using Velmora::Assets::AssetsRequestStatusCode;
using Velmora::Assets::BundleRequest;
using Velmora::Assets::IAssetFileDownloadRequest;
using Velmora::Assets::TextureRequest;

// Builds one entry of the "resources" array. Passing {} as defaultVariant gives JSON null, which
// is how the tests describe a resource that has only named variants.
nlohmann::json Resource(const std::string& identifier, nlohmann::json defaultVariant,
                        nlohmann::json variants = nlohmann::json::array()) {
  return {{"identifier", identifier}, {"defaultVariant", std::move(defaultVariant)}, {"variants", std::move(variants)}};
}

// Adds a resource called "logo" whose server copy is 8 pixels wide. Tests that plant another copy
// give it a different width, so LoadedTexture->width() shows which one was loaded.
class ConfiguredResourceTest : public AssetsServiceFixture {
 protected:
  // The route needs the /assets/ prefix because ConfigureResources sets that as the base URL, and
  // "/img/logo.png" is joined to it. The route and the configuration are in place before Start.
  void StartWithLogo(nlohmann::json variant = {{"serverRelativePath", "/img/logo.png"}}) {
    server.Route("GET", "/assets/img/logo.png", {.body = Png(8, 2), .contentType = "image/png"});
    ConfigureResources(nlohmann::json::array({Resource("logo", std::move(variant))}));
    Start();
  }

  // Uses EXPECT, not ASSERT, since ASSERT macros can only return from void functions. A timed-out
  // request is still handed back and the caller's own checks then fail.
  std::shared_ptr<TextureRequest> LoadLogo() {
    auto request = service->LoadTexture("logo");
    EXPECT_TRUE(FramesUntil([&] { return request->IsDone; }));
    return request;
  }
};

TEST_F(ConfiguredResourceTest, ATextureIsDownloadedOnceThenLoadedFromTheCache) {
  StartWithLogo();
  std::vector<float> progress;
  int ended = 0;
  // The request is returned already in the Downloading state, before any frame has run, so the
  // three checks below need no waiting.
  const auto first = service->LoadTexture(
      "logo", std::nullopt, [&](TextureRequest&) { ++ended; },
      [&](TextureRequest& r) { progress.push_back(r.Progress()); });
  EXPECT_EQ(first->State, AssetRequestState::Downloading);
  EXPECT_TRUE(service->IsDownloadingResource("logo"));
  EXPECT_EQ(service->GetCurrentDownloadRequest("logo"), first);
  ASSERT_TRUE(FramesUntil([&] { return first->IsDone; }));
  ASSERT_TRUE(first->IsSuccessful) << first->Error;
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(first->LoadedTexture->width(), 8);
  EXPECT_EQ(first->State, AssetRequestState::Idle);
  // The last progress report has to be exactly 1, so a progress bar driven by the callback ends
  // full.
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_FALSE(service->IsDownloadingResource("logo"));
  EXPECT_EQ(Count(LogType::Log, "Downloading resource \"logo\" from remote server..."), 1);
  EXPECT_EQ(Count(LogType::Log, "Asset request has been completed."), 1);

  // Stored under its fixed path whatever its Content-Type, so the next load finds it.
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{"AssetBundles/logo", "AssetBundles/logo.meta"}));
  // The configuration names no requiredVersion, yet version 1 is stored, so 1 is the default. The
  // MIME type is kept here because the cached file itself has no extension.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(Data("AssetBundles/logo.meta"))),
            (nlohmann::json{{"fileVersion", 1}, {"mimeType", "image/png"}, {"fileExtension", ""}}));
  EXPECT_TRUE(service->IsResourceUpToDate("logo"));
  EXPECT_EQ(service->GetCachedResourcePath("logo"), Data("AssetBundles/logo").string());

  // No frame runs between this call and the checks: a cached texture is loaded inside the call
  // itself. The request count staying at 1 proves the server was not asked again.
  const auto second = service->LoadTexture("logo");
  EXPECT_TRUE(second->IsDone);
  EXPECT_TRUE(second->IsSuccessful);
  EXPECT_EQ(Count(LogType::Log, "Loading resource \"logo\" from local cache..."), 1);
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ConfiguredResourceTest, APackagedCopyIsUsedWhenItsVersionIsEnough) {
  WriteFile(Packaged("art/logo.png"), Png(2, 2));
  // Packaged version 3 satisfies required version 2, so the 2-pixel copy wins over the 8-pixel one
  // on the server. Because 3 is above 2 and not equal to it, the warning is also expected.
  StartWithLogo({{"serverRelativePath", "/img/logo.png"},
                 {"streamingAssetsPath", "art/logo.png"},
                 {"requiredVersion", 2},
                 {"versionInStreamingAssets", 3}});
  const auto request = service->LoadTexture("logo");
  EXPECT_TRUE(request->IsDone);
  ASSERT_TRUE(request->IsSuccessful) << request->Error;
  EXPECT_EQ(request->LoadedTexture->width(), 2);
  EXPECT_EQ(Count(LogType::Log, "Loading resource \"logo\" from streaming assets..."), 1);
  EXPECT_EQ(Count(LogType::Warning,
                  "Resource \"logo\" version in streaming assets is higher than required. It can cause unexpected "
                  "error in future updates."),
            1);
  // The packaged copy alone makes the resource up to date; nothing is written to the cache folder.
  EXPECT_TRUE(service->IsResourceUpToDate("logo"));
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(CachedFiles().empty());
}

TEST_F(ConfiguredResourceTest, ACachedVersion2IsUsedForVersion1WithAWarningAndFetchedAgainForVersion3) {
  // The cached copy has version 2. For required 1 it is used: no request, width 1 and a warning.
  // For required 3 it is too old: one request and width 8.
  for (std::uint32_t required : {1u, 3u}) {
    SCOPED_TRACE(required);
    // A new service is needed in each pass because the changed requiredVersion is only picked up
    // when a service starts.
    service = std::make_unique<Velmora::Assets::AssetsService>();
    StartWithLogo({{"serverRelativePath", "/img/logo.png"}, {"requiredVersion", required}});
    // Written after Start and again in each pass, since the download in the second pass must begin
    // from the version 2 copy. The service therefore looks at the disk when a load is made, not
    // when it starts.
    WriteFile(Data("AssetBundles/logo"), Png(1, 1));
    WriteFile(Data("AssetBundles/logo.meta"), R"({"fileVersion":2,"mimeType":"image/png","fileExtension":""})");
    // The server counts over both passes, so only the difference belongs to this one.
    const std::size_t before = server.requestCount();
    const auto request = LoadLogo();
    ASSERT_TRUE(request->IsSuccessful) << request->Error;
    EXPECT_EQ(server.requestCount() - before, required == 3 ? 1u : 0u);
    EXPECT_EQ(request->LoadedTexture->width(), required == 3 ? 8 : 1);
    // The log also spans both passes. The one warning comes from the first pass, and the second
    // must add none, so the count is 1 each time.
    EXPECT_EQ(Count(LogType::Warning,
                    "Cached resource 'AssetBundles/logo' version is higher than required. It can cause unexpected "
                    "error in future updates."),
              1);
  }
}

TEST_F(ConfiguredResourceTest, ASecondLoadOfAVariantStillDownloadingFailsAtOnceWith402) {
  // The delay holds the first response back while the second load is made.
  server.Route("GET", "/assets/slow.png", {.body = Png(4, 4), .contentType = "image/png", .delayMs = 300});
  ConfigureResources(nlohmann::json::array({Resource("icon", {},
                                                     {{{"identifier", "sd"}, {"serverRelativePath", "slow.png"}},
                                                      {{"identifier", "hd"}, {"serverRelativePath", "slow.png"}}})}));
  Start();
  const auto first = service->LoadTexture("icon", "hd");
  // The refusal is per variant and immediate: the second request is finished when the call returns
  // and does not join the first one. The first must carry on unharmed, which the end of the test
  // checks.
  const auto second = service->LoadTexture("icon", "hd");
  EXPECT_TRUE(second->IsDone);
  EXPECT_FALSE(second->IsSuccessful);
  EXPECT_EQ(second->StatusCode, AssetsRequestStatusCode::AlreadyDownloading);
  EXPECT_EQ(second->Error,
            "Another request is already downloading the resource variant. Check if any request is downloading the "
            "variant before starting the download. ");
  EXPECT_EQ(second->State, AssetRequestState::Idle);
  // One message for two loads shows that the second was refused before a download was announced.
  EXPECT_EQ(Count(LogType::Log, "Downloading resource \"icon\" variant \"hd\" from remote server..."), 1);
  ASSERT_TRUE(FramesUntil([&] { return first->IsDone; }));
  EXPECT_TRUE(first->IsSuccessful) << first->Error;
  // A named variant is cached one level deeper than a default one, as resource/variant: "icon/hd"
  // here, against plain "logo" in the first test.
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{"AssetBundles/icon/hd", "AssetBundles/icon/hd.meta"}));
}

TEST_F(ConfiguredResourceTest, CancellingADownloadEndsItAs499AndLeavesNothing) {
  // 1 MiB in chunks of 8 KiB makes 128 chunks, and at 20 ms each the transfer takes about 2.5
  // seconds. That leaves ample time to cancel after the first progress but before the end.
  server.Route("GET", "/assets/img/logo.png",
               {.contentType = "image/png", .generatedBytes = 1024 * 1024, .chunkBytes = 8 * 1024, .chunkDelayMs = 20});
  ConfigureResources(nlohmann::json::array({Resource("logo", {{"serverRelativePath", "/img/logo.png"}})}));
  Start();
  int ended = 0;
  const auto request = service->LoadTexture("logo", std::nullopt, [&](TextureRequest&) { ++ended; });
  ASSERT_TRUE(FramesUntil([&] { return request->Progress() > 0.0f; }));

  // Cancelling finishes the request and runs its end callback before returning, so the checks
  // below hold without another frame. Progress goes to 1 even though the file is incomplete; use
  // IsSuccessful to tell the outcome.
  service->CancelDownload("logo");
  EXPECT_TRUE(request->IsDone);
  EXPECT_FALSE(request->IsSuccessful);
  EXPECT_EQ(request->StatusCode, AssetsRequestStatusCode::ClientClosedRequest);
  EXPECT_EQ(request->Error, "Client closed the request.");
  EXPECT_EQ(request->Progress(), 1.0f);
  EXPECT_EQ(request->State, AssetRequestState::Idle);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(service->IsDownloadingResource("logo"));
  // Further frames give the closed transfer a chance to report late. The end callback must not run
  // twice, and no partial file may appear under AssetBundles or Temp.
  world.Frames(5);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(CachedFiles().empty());

  // Cancelling when nothing is active is harmless and only warns. The service and the request each
  // have their own message for it.
  service->CancelDownload("logo");
  EXPECT_EQ(Count(LogType::Warning, "There is no asset download request being active for the resource: logo."), 1);
  request->CancelDownload();
  EXPECT_EQ(Count(LogType::Warning, "Cannot cancel request which is currently not downloading file."), 1);
}

TEST_F(ConfiguredResourceTest, DownloadingWithoutLoadingFillsTheCacheAndDeletingEmptiesIt) {
  ConfigureResources(
      nlohmann::json::array({Resource("pack", {}, {{{"identifier", "hd"}, {"serverRelativePath", "packs/hd.zip"}}})}));
  // The body is not a real archive. That does not matter here, because both download calls only
  // store the file and never open it.
  server.Route("GET", "/assets/packs/hd.zip", {.body = "zip bytes", .contentType = "application/zip"});
  Start();
  std::shared_ptr<IAssetFileDownloadRequest> done;
  std::vector<float> progress;
  service->DownloadResource(
      "pack", "hd", [&](float value) { progress.push_back(value); },
      [&](const std::shared_ptr<IAssetFileDownloadRequest>& r) { done = r; },
      [](const std::shared_ptr<IAssetFileDownloadRequest>& r) { FAIL() << r->Error(); });
  EXPECT_TRUE(service->IsDownloadingResource("pack", "hd"));
  ASSERT_TRUE(FramesUntil([&] { return done != nullptr; }));
  EXPECT_FALSE(service->IsDownloadingResource("pack", "hd"));
  EXPECT_EQ(done->DestinationPath(), service->GetCachedResourcePath("pack", "hd"));
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(service->IsResourceUpToDate("pack", "hd"));
  EXPECT_EQ(Count(LogType::Log, "Downloading resource \"pack\" variant \"hd\" from remote server..."), 1);

  std::vector<float> again;
  std::shared_ptr<IAssetFileDownloadRequest> cached;
  // With the file already cached, the success callback runs inside the call and no request is
  // sent. Progress is still reported, twice with the value 1, so callers must accept a repeated
  // final value.
  service->DownloadBundle(
      "pack", "hd", [&](float value) { again.push_back(value); },
      [&](const std::shared_ptr<IAssetFileDownloadRequest>& r) { cached = r; });
  ASSERT_NE(cached, nullptr);
  EXPECT_TRUE(cached->IsSuccessful());
  EXPECT_EQ(again, (std::vector<float>{1.0f, 1.0f}));
  EXPECT_EQ(server.requestCount(), 1u);

  // Deleting removes the file and its .meta, then the folders left empty: first AssetBundles/pack,
  // then AssetBundles itself.
  service->DeleteCachedResource("pack", "hd");
  EXPECT_TRUE(CachedFiles().empty());
  EXPECT_FALSE(fs::exists(Data("AssetBundles"))) << "emptied folders go up to the cache folder";
  EXPECT_FALSE(service->IsBundleUpToDate("pack", "hd"));
}

TEST_F(ConfiguredResourceTest, ACopyAtTheEarlierLocationMovesToTheNewPath) {
  StartWithLogo({{"serverRelativePath", "/img/logo.png"}});
  // The earlier layout followed the server path, so "/img/logo.png" lay at
  // AssetBundles/img/logo.png; the current one uses the identifier, AssetBundles/logo. Both the
  // file and its .meta must move, or the version would be lost and the copy fetched again.
  WriteFile(Data("AssetBundles/img/logo.png"), Png(3, 3));
  WriteFile(Data("AssetBundles/img/logo.png.meta"), R"({"fileVersion":1,"mimeType":"image/png","fileExtension":""})");
  const auto request = service->LoadTexture("logo");
  // Move and load both happen inside the call. Width 3 shows that the old copy was used and not
  // the server's.
  EXPECT_TRUE(request->IsDone);
  ASSERT_TRUE(request->IsSuccessful) << request->Error;
  EXPECT_EQ(request->LoadedTexture->width(), 3);
  EXPECT_EQ(Count(LogType::Log, "Moving resource \"logo\" to the new path..."), 1);
  EXPECT_EQ(Count(LogType::Log, "Loading resource \"logo\" from local cache..."), 1);
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{"AssetBundles/logo", "AssetBundles/logo.meta"}));
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ConfiguredResourceTest, ABundleLoadsAfterItsDownloadAndThenFromMemory) {
  server.Route("GET", "/assets/packs/menu.zip",
               {.body = Archive("menu", {{"ui/title.txt", "Marudo"}}), .contentType = "application/zip"});
  // The resourceName is the same name the archive was built with.
  ConfigureResources(
      nlohmann::json::array({Resource("menu", {{"serverRelativePath", "packs/menu.zip"}, {"resourceName", "menu"}})}));
  Start();
  const auto first = service->LoadBundle("menu");
  ASSERT_TRUE(FramesUntil([&] { return first->IsDone; }));
  ASSERT_TRUE(first->IsSuccessful) << first->Error;
  // Assets are looked up without their extension: "ui/title" finds "ui/title.txt".
  EXPECT_EQ(first->Bundle->LoadAssetText("ui/title"), "Marudo");

  // A bundle that is still loaded is shared, not opened again: both requests hold the same Bundle,
  // so unloading through one affects the other.
  const auto second = service->LoadBundle("menu");
  EXPECT_TRUE(second->IsDone);
  EXPECT_EQ(second->Bundle, first->Bundle);
  EXPECT_EQ(Count(LogType::Log, "Loading asset bundle \"menu\" from memory..."), 1);

  // Unloading removes the bundle from memory but leaves the cached file, so the third load reads
  // the disk and the server has still seen one request.
  first->Bundle->Unload();
  const auto third = service->LoadBundle("menu");
  ASSERT_TRUE(FramesUntil([&] { return third->IsDone; }));
  EXPECT_TRUE(third->IsSuccessful) << third->Error;
  EXPECT_EQ(Count(LogType::Log, "Loading resource \"menu\" from local cache..."), 1);
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ConfiguredResourceTest, ABundleLoadsFromThePackagedFiles) {
  WriteFile(Packaged("packs/menu.zip"), Archive("menu", {{"a.txt", "packaged"}}));
  // No versions are given, and the packaged file is still preferred to the server path. No route
  // exists, so a wrong attempt to download could not succeed.
  ConfigureResources(nlohmann::json::array(
      {Resource("menu", {{"serverRelativePath", "packs/menu.zip"}, {"streamingAssetsPath", "packs/menu.zip"}})}));
  Start();
  const auto request = service->LoadBundle("menu");
  ASSERT_TRUE(FramesUntil([&] { return request->IsDone; }));
  ASSERT_TRUE(request->IsSuccessful) << request->Error;
  EXPECT_EQ(request->Bundle->LoadAssetText("a"), "packaged");
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ConfiguredResourceTest, ShuttingDownDuringAnArchiveLoadEndsTheRequestWithNothingLoaded) {
  // Two entries of 12 MiB keep the load busy for longer than the single frame run below. The
  // assertion after that frame guards this, as a finished load would make the shutdown check
  // meaningless.
  WriteFile(Packaged("big.zip"), Archive("big", {{"a.bin", std::string(12 * 1024 * 1024, 'a')},
                                                 {"b.bin", std::string(12 * 1024 * 1024, 'b')}}));
  ConfigureResources(nlohmann::json::array({Resource("big", {{"streamingAssetsPath", "big.zip"}})}));
  Start();
  const auto request = service->LoadBundle("big");
  world.Frame();
  ASSERT_FALSE(request->IsDone) << "24 MiB take more than one frame";
  // Shutting down must finish the pending request at once, with no bundle and an error that gives
  // the reason, so that nobody waits forever. The list of loaded archives must be empty
  // afterwards.
  service->Deinitialize();
  EXPECT_TRUE(request->IsDone);
  EXPECT_FALSE(request->IsSuccessful);
  EXPECT_EQ(request->Bundle, nullptr);
  EXPECT_EQ(request->StatusCode, AssetsRequestStatusCode::ResourceLoadFailed);
  EXPECT_NE(request->Error.find("the framework shut down while the asset bundle"), std::string::npos) << request->Error;
  EXPECT_TRUE(engine::AssetArchive::GetAllLoaded().empty());
}

TEST_F(ConfiguredResourceTest, VariantsAreChosenByTheDefaultListOrByName) {
  ConfigureResources(
      nlohmann::json::array({Resource("icon", {},
                                      {{{"identifier", "sd"}, {"serverRelativePath", "sd.png"}},
                                       {{"identifier", "hd"},
                                        {"serverRelativePath", "hd.png"},
                                        {"customServerConfig", {{"url", "http://cdn.invalid/root//"}}}}}),
                             Resource("plain", {{"serverRelativePath", "plain.png"}})}));
  Start();
  auto& node = *service->ConfigNode();
  auto& icon = node.FindResource("icon");
  // The inner try checks the message and throws again, so EXPECT_THROW can check the type too. The
  // lookup fails because "icon" has only named variants and the default list is still empty.
  EXPECT_THROW(
      {
        try {
          service->GetVariant(icon);
        } catch (const std::invalid_argument& error) {
          EXPECT_STREQ(error.what(),
                       "Resource with identifier \"icon\" contains at least one variant. None from default variants "
                       "were found. Use GetVariant with variantName instead.");
          throw;
        }
      },
      std::invalid_argument);
  // The list is tried in order. "xl" matches no variant of "icon" and is passed over, so "hd" is
  // chosen.
  service->AddDefaultVariant("xl");
  service->AddDefaultVariant("hd");
  EXPECT_EQ(service->GetDefaultVariants(), (std::vector<std::string>{"xl", "hd"}));
  EXPECT_EQ(service->GetVariant(icon).identifier, "hd");
  EXPECT_EQ(service->GetDownloadUrl(service->GetVariant(icon)), "http://cdn.invalid/root/hd.png");
  EXPECT_EQ(service->GetDownloadUrl(service->GetVariant(icon, "sd")), server.url("/assets/sd.png"));
  // Comparing addresses shows that GetVariant returns a reference into the configuration, not a
  // copy. Without named variants the default list is ignored.
  EXPECT_EQ(&service->GetVariant(node.FindResource("plain")), &node.FindResource("plain").defaultVariant);

  // A variant asked for by name never falls back to the default list, even though "hd" would match
  // there.
  try {
    service->GetVariant(icon, "4k");
    ADD_FAILURE();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Variant with identifier \"4k\" does not exist in \"icon\" resource.");
  }
  // An unknown resource throws from the load call itself; there is no failed request to inspect.
  try {
    service->LoadTexture("nothing");
    ADD_FAILURE();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Could not find resource named \"nothing\" in Assets config.");
  }
}

TEST_F(ConfiguredResourceTest, AnEmptyServerUrlIsAnArgumentError) {
  // Uses Configure directly because ConfigureResources would add the local server's URL. With no
  // serverConfig the URL is empty.
  Configure({{"resources", nlohmann::json::array({Resource("logo", {{"serverRelativePath", "logo.png"}})})}});
  Start();
  try {
    service->LoadTexture("logo");
    ADD_FAILURE();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Server url cannot be empty.");
  }
  // The exception must leave no half-registered download behind, or later loads of "logo" would be
  // refused as already downloading.
  EXPECT_FALSE(service->IsDownloadingResource("logo")) << "nothing was started";
}

TEST_F(ConfiguredResourceTest, TheServiceIsFoundThroughItsInterfaceOnceRegistered) {
  ConfigureResources(nlohmann::json::array());
  Velmora::Initialization::ServiceRegistry registry;
  // No instance is passed, so the registry makes its own service; the fixture's is never started
  // in this test. Both type arguments must lead to the service, as the two lookups below check.
  registry.RegisterService<Velmora::Assets::AssetsService, Velmora::Assets::IAssetsService>();
  registry.Initialize();
  auto* assets = registry.GetService<Velmora::Assets::IAssetsService>();
  ASSERT_NE(assets, nullptr);
  EXPECT_TRUE(registry.GetService<Velmora::Assets::AssetsService>()->IsInitialized());
  registry.ShutDown();
}

}  // namespace
