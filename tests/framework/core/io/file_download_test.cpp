/*
 * Runs FileDownload against a local HTTP server and checks its events, status, error text and the
 * file left on disk. The fixture adds an HttpSystem to a TestWorld's loop, and the tests run
 * frames until a download reaches the state they wait for. Run attaches the handlers, starts the
 * download and returns what they counted. A separate table checks, without a server, how an engine
 * result becomes a DownloaderStatusCode.
 */
#include "framework/core/io/file_download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/http/http_result.h"
#include "engine/platform/http/http_system.h"
#include "framework/core/platform_application.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_files.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;
using Velmora::IO::DownloaderStatusCode;
using Velmora::IO::FileDownload;

using testsupport::ReadFile;

class FileDownloadTest : public ::testing::Test {
 protected:
  FileDownloadTest() {
    world.loop().AddSystem(&http);
    // Runs once the world has its data directory, so the cached persistent path, under which
    // downloads are saved, points there.
    Velmora::Platform::Application::CacheRuntimeValues();
  }

  // Real transfers take wall time: frames with a short sleep between them.
  bool FramesUntil(const std::function<bool()>& done) {
    // The limit turns a stalled transfer into a test failure instead of a hang. With at least 1 ms
    // of sleep per frame, 20000 frames allow 20 seconds or more.
    for (int frame = 0; frame < 20000 && !done(); ++frame) {
      world.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asking once more lets a condition met by the very last frame still count.
    return done();
  }

  struct Outcome {
    std::vector<float> progress;
    int succeeded = 0;
    int failed = 0;
  };

  Outcome Run(const std::shared_ptr<FileDownload>& download) {
    Outcome outcome;
    // Handlers go on before Start because a refused target raises Failed inside Start itself, and
    // a later handler would miss it.
    download->ProgressChanged.Add([&](float value) { outcome.progress.push_back(value); });
    download->Succeeded.Add([&](const FileDownload&) { ++outcome.succeeded; });
    download->Failed.Add([&](const FileDownload&) { ++outcome.failed; });
    download->Start();
    // ASSERT_TRUE would not compile here, since it returns without a value; a timeout is recorded
    // and the outcome still comes back.
    EXPECT_TRUE(FramesUntil([&] { return download->IsDone(); })) << download->Url();
    return outcome;
  }

  // Members are destroyed in reverse order, so the server outlives the HTTP system and the world
  // that use it.
  testsupport::LocalHttpServer server;
  testsupport::TestWorld world{{.dataDirectory = true}};
  engine::HttpSystem http;
};

TEST_F(FileDownloadTest, LandsInThePersistentDataFolderWithProgressEachFrameAndItsContentType) {
  // 256 KiB in chunks of 16 KiB makes 16 chunks. With 5 ms between them the body takes tens of
  // milliseconds, enough for several frames to see partial progress.
  server.Route("GET", "/big.mp4",
               {.contentType = "video/mp4", .generatedBytes = 256 * 1024, .chunkBytes = 16 * 1024, .chunkDelayMs = 5});
  const auto download = FileDownload::Create(server.url("/big.mp4"), "Temp/big.bin", 10000);
  const Outcome outcome = Run(download);

  EXPECT_EQ(outcome.succeeded, 1);
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_TRUE(download->IsSuccessful());
  EXPECT_EQ(download->StatusCode(), DownloaderStatusCode::Success);
  EXPECT_EQ(download->Error(), "");
  EXPECT_EQ(download->ContentType(), "video/mp4");
  EXPECT_EQ(ReadFile(world.dataDirectory() / "Temp/big.bin"), testsupport::LocalHttpServer::PatternBody(256 * 1024));
  EXPECT_EQ(download->FullPath(), (world.dataDirectory() / "Temp/big.bin").string());
  ASSERT_GE(outcome.progress.size(), 2u) << "the body arrives over several frames";
  // The comparison is strict, so a progress event that repeats the previous value fails the test.
  for (std::size_t i = 1; i < outcome.progress.size(); ++i) EXPECT_GT(outcome.progress[i], outcome.progress[i - 1]);
  EXPECT_EQ(outcome.progress.back(), 1.0f);
}

TEST_F(FileDownloadTest, AFailureLeavesNoFileAndSaysWhatFailed) {
  server.Route("GET", "/missing", {.status = 404, .body = "not here"});
  const auto download = FileDownload::Create(server.url("/missing"), "Temp/missing.bin", 10000);
  const Outcome outcome = Run(download);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(outcome.succeeded, 0);
  EXPECT_EQ(download->StatusCode(), DownloaderStatusCode::BadWebRequest);
  // For an HTTP failure the error text is the response's status line, not its body.
  EXPECT_EQ(download->Error(), "HTTP/1.1 404 Not Found");
  EXPECT_FALSE(fs::exists(world.dataDirectory() / "Temp")) << "not even the folder is made before a body arrives";
}

TEST_F(FileDownloadTest, ATimeOutIsItsOwnStatus) {
  server.Route("GET", "/slow", {.body = "late", .delayMs = 2000});
  // The limit of 100 runs out long before the server's delay of 2000 ms, so the time-out wins.
  const auto download = FileDownload::Create(server.url("/slow"), "slow.bin", 100);
  Run(download);
  EXPECT_EQ(download->StatusCode(), DownloaderStatusCode::Timeout);
  EXPECT_FALSE(fs::exists(world.dataDirectory() / "slow.bin"));
}

TEST_F(FileDownloadTest, CancellingEndsItAtOnceAsCanceled) {
  // 1 MiB in chunks of 8 KiB makes 128 chunks. At 20 ms apart they need over two seconds, which
  // leaves ample time to cancel in the middle.
  server.Route("GET", "/stream", {.generatedBytes = 1024 * 1024, .chunkBytes = 8 * 1024, .chunkDelayMs = 20});
  const auto download = FileDownload::Create(server.url("/stream"), "Temp/stream.bin", 10000);
  int failed = 0;
  download->Failed.Add([&](const FileDownload&) { ++failed; });
  download->Start();
  // Waiting for progress makes sure part of the body has arrived, so the cancel interrupts a
  // running transfer.
  ASSERT_TRUE(FramesUntil([&] { return download->Progress() > 0.0f; }));
  download->Cancel();
  // No frame runs between Cancel and this check, so Failed must be raised inside Cancel.
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(download->IsDone());
  EXPECT_EQ(download->StatusCode(), DownloaderStatusCode::WebRequestCanceled);
  // Further frames give a late completion the chance to raise Failed again or to leave a file
  // behind; neither may happen.
  world.Frames(5);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(fs::exists(world.dataDirectory() / "Temp/stream.bin"));
}

TEST_F(FileDownloadTest, AnUnsafeTargetIsRefusedBeforeAnyRequest) {
  server.Route("GET", "/file", {.body = "x"});
  const auto download = FileDownload::Create(server.url("/file"), "../escape.bin", 10000);
  int failed = 0;
  download->Failed.Add([&](const FileDownload&) { ++failed; });
  download->Start();
  // The refusal comes from Start itself, with no frame run, which is why the server counts no
  // request.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(download->StatusCode(), DownloaderStatusCode::BadWebRequest);
  EXPECT_NE(download->Error().find("leaves its base folder"), std::string::npos) << download->Error();
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_FALSE(fs::exists(world.dataDirectory().parent_path() / "escape.bin"));
}

struct StatusCase {
  const char* name;
  engine::HttpErrorKind kind;
  int status;
  bool diskFull;
  DownloaderStatusCode expected;
};

class DownloaderStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(DownloaderStatusTest, FollowsFromTheEngineResult) {
  engine::HttpResult result;
  result.error = GetParam().kind;
  result.response.statusCode = GetParam().status;
  result.diskFull = GetParam().diskFull;
  EXPECT_EQ(Velmora::IO::DownloaderStatusCodeFor(result), GetParam().expected);
}

// Http results are split by status: 404 is a bad request, 503 a server error, and an unfollowed
// 302 stays unknown. The Save rows fail despite status 200, and there diskFull chooses between
// NoSpaceOnDisk and FileSaveFailed.
INSTANTIATE_TEST_SUITE_P(
    Results, DownloaderStatusTest,
    ::testing::Values(
        StatusCase{"Success", engine::HttpErrorKind::None, 200, false, DownloaderStatusCode::Success},
        StatusCase{"Timeout", engine::HttpErrorKind::Timeout, 0, false, DownloaderStatusCode::Timeout},
        StatusCase{"Transport", engine::HttpErrorKind::Transport, 0, false, DownloaderStatusCode::UnknownError},
        StatusCase{"Canceled", engine::HttpErrorKind::Canceled, 0, false, DownloaderStatusCode::WebRequestCanceled},
        StatusCase{"Refused", engine::HttpErrorKind::InvalidRequest, 0, false, DownloaderStatusCode::BadWebRequest},
        StatusCase{"NotFound", engine::HttpErrorKind::Http, 404, false, DownloaderStatusCode::BadWebRequest},
        StatusCase{"ServerError", engine::HttpErrorKind::Http, 503, false, DownloaderStatusCode::ServerError},
        StatusCase{"UnfollowedRedirect", engine::HttpErrorKind::Http, 302, false, DownloaderStatusCode::UnknownError},
        StatusCase{"WriteFailed", engine::HttpErrorKind::Save, 200, false, DownloaderStatusCode::FileSaveFailed},
        StatusCase{"DiskFull", engine::HttpErrorKind::Save, 200, true, DownloaderStatusCode::NoSpaceOnDisk}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

}  // namespace
