/*
 * Checks that a download either lands whole at its target or ends with an error that leaves
 * earlier files as they were. The fixture-based tests each work in a fresh temporary folder, start
 * a download, run engine frames until it ends, and then compare the files on disk with the
 * operation's result. The cases cover server errors, broken and stalled connections, write
 * failures, refused paths, symbolic links and many transfers at once. A parameterized fixture adds
 * a second folder beside the first to catch writes that leave the base, and a bare listening
 * socket plays a server that never replies.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/http/http.h"
#include "engine/platform/http/http_system.h"
#include "tests/engine/platform/http/http_test_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_world.h"

using namespace engine;
using testsupport::LocalHttpServer;
using testsupport::ScriptedResponse;
namespace fs = std::filesystem;

namespace {


// A file that cannot be opened reads as an empty string, so tests that expect empty content must
// check separately that the file exists. Binary mode keeps the bytes as they are.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // content is on disk before the function returns.
  std::ofstream(path, std::ios::binary) << content;
}

// Every regular file below root, relative to it, sorted.
std::vector<std::string> FilesUnder(const fs::path& root) {
  std::vector<std::string> files;
  // Iterating a missing folder would throw; an empty list lets tests say "nothing was written"
  // whether or not the folder exists.
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Folders are skipped, so empty ones left by a failed download do not show up in the
    // comparisons.
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root).string());
  }
  // Directory iteration has no defined order, so only a sorted list can be compared with a fixed
  // one.
  std::sort(files.begin(), files.end());
  return files;
}

class HttpDownloadTest : public http_test::HttpTestFixture {
 protected:
  HttpDownloadTest() {
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for the fixtures within one process.
    static std::atomic<int> counter{0};
    base = fs::temp_directory_path() /
           ("marudo-http-download-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left by an earlier run may carry the same name and is
    // cleared first.
    fs::remove_all(base);
    fs::create_directories(base);
  }
  ~HttpDownloadTest() override {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(base, ignored);
  }

  fs::path base;
};

TEST_F(HttpDownloadTest, LandsAtItsPathOverwritingAnOldFileAndReportsProgress) {
  // 1 MiB in chunks of 64 KiB makes 16 chunks. At 4 ms each the transfer takes some 60 ms, long
  // enough for frames to catch it half done.
  constexpr std::size_t kSize = 1024 * 1024;
  server.Route("GET", "/video.mp4",
               {.contentType = "video/mp4", .generatedBytes = kSize, .chunkBytes = 64 * 1024, .chunkDelayMs = 4});
  WriteFile(base / "Temp/video_1", "an older version");

  auto operation = Http::Download(server.url("/video.mp4"), "Temp/video_1", base.string());
  std::vector<float> progress;
  // The wait is written out here because its condition also takes a progress sample each time it
  // is checked.
  FramesUntil([&] {
    progress.push_back(operation->progress());
    return operation->isDone();
  });

  ASSERT_TRUE(operation->isSuccess()) << operation->errorText();
  EXPECT_EQ(operation->downloadPath(), base / "Temp/video_1");
  EXPECT_EQ(ReadFile(base / "Temp/video_1"), LocalHttpServer::PatternBody(kSize));
  EXPECT_EQ(FilesUnder(base), std::vector<std::string>{"Temp/video_1"});  // no part file left
  EXPECT_EQ(operation->response().contentType(), "video/mp4");
  EXPECT_EQ(operation->downloadedBytes(), kSize);
  // A successful body goes to the file only; the in-memory body stays empty, so a large file does
  // not take up memory as well.
  EXPECT_TRUE(operation->response().body.empty());
  // A sorted list of samples means that progress never moved backwards.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 1.0f; }))
      << "no progress between 0 and 1 was seen in " << progress.size() << " frames";
  EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
}

TEST_F(HttpDownloadTest, FollowsRedirectsAndCreatesMissingFolders) {
  server.Route("GET", "/moved", {.redirectTo = "/file.png"});
  server.Route("GET", "/file.png", {.body = "png bytes", .contentType = "image/png"});

  auto operation = Finish(Http::Download(server.url("/moved"), "AssetBundles/house/ad/square", base.string()));

  ASSERT_TRUE(operation->isSuccess()) << operation->errorText();
  EXPECT_EQ(ReadFile(base / "AssetBundles/house/ad/square"), "png bytes");
  EXPECT_EQ(operation->response().effectiveUrl, server.url("/file.png"));
}

TEST_F(HttpDownloadTest, AMissingBaseDirectoryIsCreatedWithTheFoldersBelowIt) {
  server.Route("GET", "/file.png", {.body = "png bytes"});
  // Three levels are missing here, and the target adds a fourth, "house", so the base itself has
  // to be created along with the folder below it.
  const fs::path missingBase = base / "not/there/yet";

  auto operation = Finish(Http::Download(server.url("/file.png"), "house/square", missingBase.string()));

  ASSERT_TRUE(operation->isSuccess()) << operation->errorText();
  EXPECT_EQ(ReadFile(missingBase / "house/square"), "png bytes");
  EXPECT_EQ(FilesUnder(base), std::vector<std::string>{"not/there/yet/house/square"});
}

TEST_F(HttpDownloadTest, ABaseReachedThroughALinkIsTheCallersAndIsFollowed) {
  server.Route("GET", "/file.png", {.body = "png bytes"});
  fs::create_directories(base / "real/old");
  // Here the link is the base the caller passed in, not something found below it, so it is
  // followed instead of refused.
  fs::create_directory_symlink(base / "real", base / "link");

  // The folder "old" already exists behind the link while "new" has to be created through it, so
  // both ways of reaching a target folder are covered.
  for (const char* relativePath : {"old/square", "new/square"}) {
    SCOPED_TRACE(relativePath);
    auto operation = Finish(Http::Download(server.url("/file.png"), relativePath, (base / "link").string()));

    ASSERT_TRUE(operation->isSuccess()) << operation->errorText();
    EXPECT_EQ(ReadFile(base / "real" / relativePath), "png bytes");
  }
  EXPECT_EQ(FilesUnder(base / "real"), (std::vector<std::string>{"new/square", "old/square"}));
}

TEST_F(HttpDownloadTest, EmptyBodyStillMakesAnEmptyFile) {
  server.Route("GET", "/empty", {.body = ""});
  WriteFile(base / "empty.bin", "old");

  auto operation = Finish(Http::Download(server.url("/empty"), "empty.bin", base.string()));

  ASSERT_TRUE(operation->isSuccess()) << operation->errorText();
  // No body bytes arrive, so the file cannot depend on a first write to be created. The size check
  // then shows that the old three bytes are gone.
  EXPECT_TRUE(fs::exists(base / "empty.bin"));
  EXPECT_EQ(fs::file_size(base / "empty.bin"), 0u);
}

TEST_F(HttpDownloadTest, FailedDownloadLeavesNothingAndKeepsTheOldFile) {
  int closedPort = 0;
  {
    // Opened only to learn a port; once the block ends, nothing listens on it.
    LocalHttpServer gone;
    closedPort = gone.port();
  }
  server.Route("GET", "/missing", {.status = 404, .body = "not here"});
  server.Route("GET", "/broken", {.status = 500, .generatedBytes = 200 * 1024});
  server.Route("GET", "/drop", {.generatedBytes = 512 * 1024, .dropConnection = true});
  server.Route("GET", "/slow", {.generatedBytes = 512 * 1024, .chunkDelayMs = 200});
  server.Route("GET", "/redirect", {.redirectTo = "/missing"});
  struct Case {
    std::string url;
    FileDownloadOptions options;
    HttpErrorKind kind;
  };
  const std::vector<Case> cases = {
      {server.url("/missing"), {}, HttpErrorKind::Http},
      {server.url("/broken"), {}, HttpErrorKind::Http},
      {server.url("/drop"), {}, HttpErrorKind::Transport},
      {server.url("/slow"), {.timeoutMs = 300}, HttpErrorKind::Timeout},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", {}, HttpErrorKind::Transport},
      // An unfollowed redirect is not the file either.
      {server.url("/redirect"), {.followRedirects = false}, HttpErrorKind::Http},
  };
  WriteFile(base / "kept/old.bin", "precious");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Each failure is tried twice: over a file that exists, which must survive, and into folders
    // that do not, where no file may appear.
    auto kept = Http::Download(c.url, "kept/old.bin", base.string(), c.options);
    auto fresh = Http::Download(c.url, "fresh/dir/new.bin", base.string(), c.options);
    Finish(kept);
    Finish(fresh);
    EXPECT_EQ(kept->error(), c.kind) << kept->errorText();
    EXPECT_EQ(fresh->error(), c.kind) << fresh->errorText();
    EXPECT_EQ(ReadFile(base / "kept/old.bin"), "precious");
    // The old file must be the only one left, which rules out both a partial target and a
    // forgotten part file.
    EXPECT_EQ(FilesUnder(base), std::vector<std::string>{"kept/old.bin"});
  }
  // The server's explanation is kept in memory, not written to the target.
  auto missing = Finish(Http::Download(server.url("/missing"), "kept/old.bin", base.string()));
  // The body of an error response can still be read from the operation, although the old file at
  // the target was not touched.
  EXPECT_EQ(missing->response().text(), "not here");
  EXPECT_EQ(missing->errorText(), "HTTP/1.1 404 Not Found");
}

TEST_F(HttpDownloadTest, UnwritableTargetIsASaveFailureThatLeavesNoPartFile) {
  server.Route("GET", "/file", {.body = "content"});
  // The two obstacles fail at different points: a file in place of a folder stops the folder from
  // being created, while a non-empty folder at the target path stops the final move, when the
  // content has already been fetched.
  WriteFile(base / "blocker", "a file where a folder should be");
  fs::create_directories(base / "taken/by/a/folder");

  struct Case {
    const char* relativePath;
    const char* mentions;
  };
  const std::vector<Case> cases = {{"blocker/file.bin", "could not create the download folder"},
                                   {"taken/by", "could not move the download onto"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relativePath);
    auto operation = Finish(Http::Download(server.url("/file"), c.relativePath, base.string()));
    EXPECT_EQ(operation->error(), HttpErrorKind::Save);
    EXPECT_NE(operation->errorText().find(c.mentions), std::string::npos) << operation->errorText();
    // Save covers several causes, and the separate flag must stay off for those that have nothing
    // to do with free space.
    EXPECT_FALSE(operation->result().diskFull);
  }
  EXPECT_EQ(FilesUnder(base), std::vector<std::string>{"blocker"});
  EXPECT_TRUE(fs::is_directory(base / "taken/by/a/folder"));
}

TEST_F(HttpDownloadTest, WriteErrorMidStreamIsASaveFailureAndKeepsTheOldFile) {
  server.Route("GET", "/big", {.generatedBytes = 2 * 1024 * 1024});
  WriteFile(base / "big.bin", "old content");

  std::shared_ptr<HttpOperation> operation;
  {
    // The body is eight times the limit, so writing fails partway through the transfer and not at
    // the start. The block lifts the limit again before the results are checked.
    testsupport::FileSizeLimit limit(256 * 1024);
    operation = Finish(Http::Download(server.url("/big"), "big.bin", base.string()));
  }

  EXPECT_EQ(operation->error(), HttpErrorKind::Save);
  EXPECT_NE(operation->errorText().find("could not write the download to"), std::string::npos)
      << operation->errorText();
  EXPECT_EQ(ReadFile(base / "big.bin"), "old content");
  EXPECT_EQ(FilesUnder(base), std::vector<std::string>{"big.bin"});
}

TEST_F(HttpDownloadTest, PathsOutsideTheBaseDirectoryAreRefused) {
  server.Route("GET", "/file", {.body = "content"});
  struct Case {
    std::string relativePath;
    std::string baseDirectory;
    const char* mentions;
  };
  // In "a/../../escape.bin" the first ".." only cancels "a" and the second one leaves the base, so
  // looking at the start of the path is not enough to refuse it.
  const std::vector<Case> cases = {
      {"", base.string(), "path is empty"},       {"/etc/marudo-escape", base.string(), "is absolute"},
      {"../escape.bin", base.string(), "\"..\""}, {"a/../../escape.bin", base.string(), "\"..\""},
      {"a/b/", base.string(), "names a folder"},  {".", base.string(), "names a folder"},
      {"file.bin", "", "needs a base directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relativePath);
    auto operation = Http::Download(server.url("/file"), c.relativePath, c.baseDirectory);
    // Done without a single frame: the path is checked inside the call, before a transfer exists.
    ASSERT_TRUE(operation->isDone());
    EXPECT_EQ(operation->error(), HttpErrorKind::InvalidRequest);
    EXPECT_NE(operation->errorText().find(c.mentions), std::string::npos) << operation->errorText();
  }
  // These frames would let a transfer that was started by mistake reach the server and be counted.
  world.Frames(3);
  EXPECT_EQ(server.requestCount(), 0u);
  // This is where "../escape.bin" would have landed, right beside the base. A path that does not
  // exist gives an empty list.
  EXPECT_TRUE(FilesUnder(base.parent_path() / "escape.bin").empty());
}

TEST_F(HttpDownloadTest, ManyDownloadsRunAtOnce) {
  constexpr int kCount = 64;
  constexpr std::size_t kSize = 64 * 1024;
  // A server thread per transfer, and every response held back a moment: with a cap on
  // transfers in flight the later ones would only reach the server after the first ended.
  LocalHttpServer wide({.threads = kCount + 4});
  // Long enough for all 64 to connect on a loaded machine or a sanitizer build.
  wide.Route("GET", "/blob", {.generatedBytes = kSize, .chunkBytes = kSize / 2, .chunkDelayMs = 1500});
  // `wide` goes before the HTTP system: no kept-alive connection may hold its threads.
  const FileDownloadOptions closeAfter{.headers = {{"Connection", "close"}}};

  std::vector<std::shared_ptr<HttpOperation>> operations;
  for (int i = 0; i < kCount; ++i) {
    operations.push_back(
        Http::Download(wide.url("/blob"), "many/" + std::to_string(i) + ".bin", base.string(), closeAfter));
  }
  // All 64 count as active straight after the calls, before any frame has run.
  EXPECT_EQ(http.activeCount(), static_cast<std::size_t>(kCount));
  ASSERT_TRUE(FramesUntil([&] { return wide.requestCount() == kCount; }));
  EXPECT_EQ(std::count_if(operations.begin(), operations.end(), [](const auto& op) { return op->isDone(); }), 0)
      << "every request reached the server while none had finished";

  // Waiting for the active count to reach zero covers all the operations at once; each one's
  // result is checked afterwards.
  ASSERT_TRUE(FramesUntil([&] { return http.activeCount() == 0; }));
  const std::string expected = LocalHttpServer::PatternBody(kSize);
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(operations[i]->isSuccess()) << operations[i]->errorText();
    // Comparing the full content catches files that were cut short or received another transfer's
    // bytes in between.
    EXPECT_EQ(ReadFile(base / "many" / (std::to_string(i) + ".bin")), expected);
  }
}

TEST_F(HttpDownloadTest, OnlyTheStartOfAHugeErrorPageIsKeptAndTheRestIsNotFetched) {
  constexpr std::size_t kPage = 32 * 1024 * 1024;
  // The two routes differ in framing as well as status: this one is not scripted as chunked, the
  // next one is, so the cut must work with and without an announced length.
  server.Route("GET", "/missing", {.status = 404, .generatedBytes = kPage, .chunkBytes = 64 * 1024});
  server.Route("GET", "/broken", {.status = 500, .generatedBytes = kPage, .chunkedEncoding = true});
  for (const char* route : {"/missing", "/broken"}) {
    SCOPED_TRACE(route);
    auto operation = Finish(Http::Download(server.url(route), "page.bin", base.string()));

    EXPECT_EQ(operation->error(), HttpErrorKind::Http) << operation->errorText();
    EXPECT_EQ(operation->response().statusCode, std::string(route) == "/missing" ? 404 : 500);
    const std::string kept = operation->response().text();
    EXPECT_EQ(kept.size(), 16u * 1024u);
    // The kept part must be the first 16 KiB of the page, not some later piece of it.
    EXPECT_EQ(kept, LocalHttpServer::PatternBody(kPage).substr(0, kept.size()));
    // A quarter of the page is 8 MiB. Staying below that shows that the transfer was stopped,
    // since reading on and throwing the rest away would count all 32 MiB; the wide margin leaves
    // room for data already under way.
    EXPECT_LT(operation->downloadedBytes(), kPage / 4);
    EXPECT_TRUE(FilesUnder(base).empty());
  }
}

// Links a tester or another program left in the data folder must not carry a download out of it.
struct LinkRow {
  const char* name;
  // Called when both folders exist and before the download starts, to put the links in place.
  void (*arrange)(const fs::path& base, const fs::path& outside);
  const char* relativePath;
  bool succeeds;
  // Null in the rows that must fail, so it may only be read when the row succeeds.
  const char* landsAt;  // below base, when it succeeds
};

void LinkToAFolderOutside(const fs::path& base, const fs::path& outside) { fs::create_directory_symlink(outside, base / "out"); }
// Both ends of this link lie within the base, so a path through it is allowed. The second
// parameter goes unused but is needed to match the function pointer in the row.
void LinkInsideTheBase(const fs::path& base, const fs::path&) {
  fs::create_directories(base / "real");
  fs::create_directory_symlink(base / "real", base / "alias");
}
// Here the target file itself is the link. The download has to replace the link with a real file;
// writing through it would overwrite the file outside.
void LinkedTargetFile(const fs::path& base, const fs::path& outside) {
  WriteFile(outside / "victim.bin", "keep me");
  fs::create_symlink(outside / "victim.bin", base / "file.bin");
}

class HttpDownloadLinkTest : public HttpDownloadTest, public ::testing::WithParamInterface<LinkRow> {
 protected:
  // The outside folder is a sibling whose name begins with the full name of the base, as "/tmp/x"
  // and "/tmp/x-outside" would. Comparing the paths as plain text prefixes would therefore wrongly
  // take it for a folder inside the base.
  HttpDownloadLinkTest() : outside(base.string() + "-outside") { fs::create_directories(outside); }
  ~HttpDownloadLinkTest() override {
    std::error_code ignored;
    fs::remove_all(outside, ignored);
  }
  fs::path outside;
};

TEST_P(HttpDownloadLinkTest, TheTargetFolderMustReallyLieInsideTheBase) {
  const LinkRow& row = GetParam();
  server.Route("GET", "/file", {.body = "content"});
  row.arrange(base, outside);
  std::vector<std::string> outsideBefore;
  // Unlike FilesUnder, this list includes folders, so even an empty folder created beyond the link
  // would be noticed.
  for (const auto& entry : fs::recursive_directory_iterator(outside)) outsideBefore.push_back(entry.path().string());

  auto operation = Finish(Http::Download(server.url("/file"), row.relativePath, base.string()));

  std::vector<std::string> outsideAfter;
  for (const auto& entry : fs::recursive_directory_iterator(outside)) outsideAfter.push_back(entry.path().string());
  EXPECT_EQ(outsideAfter, outsideBefore);
  if (row.succeeds) {
    EXPECT_TRUE(operation->isSuccess()) << operation->errorText();
    EXPECT_EQ(ReadFile(base / row.landsAt), "content");
  } else {
    // A save failure and not an invalid request: the path text is well formed, and only the
    // folders on disk show where it leads.
    EXPECT_EQ(operation->error(), HttpErrorKind::Save);
    EXPECT_NE(operation->errorText().find("outside the base directory"), std::string::npos) << operation->errorText();
  }
  // Only the row with the linked target creates this file; for the others there is nothing to
  // compare.
  if (fs::exists(outside / "victim.bin")) {
    EXPECT_EQ(ReadFile(outside / "victim.bin"), "keep me");
  }
}

// The lambda at the end turns a row's name into the test's suffix. GoogleTest requires such names
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Links, HttpDownloadLinkTest,
    ::testing::Values(LinkRow{"IntoALinkedFolderOutside", LinkToAFolderOutside, "out/file.bin", false, nullptr},
                      LinkRow{"IntoMissingFoldersBelowALinkOutside", LinkToAFolderOutside, "out/new/deeper/file.bin",
                              false, nullptr},
                      LinkRow{"ThroughALinkThatStaysInside", LinkInsideTheBase, "alias/sub/file.bin", true,
                              "real/sub/file.bin"},
                      LinkRow{"OverALinkedTargetFile", LinkedTargetFile, "file.bin", true, "file.bin"}),
    [](const auto& info) { return std::string(info.param.name); });

// Accepts connections (the kernel does, from its backlog) and never answers them.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroing the address leaves the port at 0, which asks the kernel to pick a free one;
    // getsockname then reads back which it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::listen(fd_, 8), 0);
    EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The port is stored in network byte order and has to be converted before it can go into a
    // URL.
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  // A copy would hold the same descriptor, and both destructors would close it.
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/never"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST_F(HttpDownloadTest, AServerThatNeverAnswersEndsAsATimeoutWithoutATotalLimit) {
  SilentServer silent;
  // The connection itself succeeds, so the connect limit cannot end this download, and the total
  // limit is off by default. That leaves the low-speed limit, shortened here to one second to keep
  // the test quick.
  const FileDownloadOptions options{.lowSpeedTimeSeconds = 1};

  auto operation = Finish(Http::Download(silent.url(), "never.bin", base.string(), options));

  EXPECT_EQ(operation->error(), HttpErrorKind::Timeout) << operation->errorText();
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // text begins with the phrase.
  EXPECT_EQ(operation->errorText().rfind("Timed out (", 0), 0u) << operation->errorText();
  EXPECT_TRUE(FilesUnder(base).empty());
}

TEST(HttpDefaultsTest, ConnectionAndStallLimitsAreOnUnlessTurnedOff) {
  const FileDownloadOptions download;
  // With no total limit by default, a long download may run as long as it needs, and a hung one is
  // ended by the stall limit checked below.
  EXPECT_EQ(download.timeoutMs, 0);
  EXPECT_EQ(download.connectTimeoutMs, 30000);
  EXPECT_EQ(download.lowSpeedBytesPerSecond, 1);
  EXPECT_EQ(download.lowSpeedTimeSeconds, 60);
  const HttpRequest request;
  // Compared with the download options instead of with numbers, so the two types cannot drift
  // apart unnoticed.
  EXPECT_EQ(request.connectTimeoutMs, download.connectTimeoutMs);
  EXPECT_EQ(request.lowSpeedBytesPerSecond, download.lowSpeedBytesPerSecond);
  EXPECT_EQ(request.lowSpeedTimeSeconds, download.lowSpeedTimeSeconds);
}

}  // namespace
