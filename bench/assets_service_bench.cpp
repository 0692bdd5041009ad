// The remote assets service's cost over the engine's HTTP downloads, and its start-up
// clean-up over a big cache.
//
// Downloads: 100 temporary resources of 256 KiB each, started together, through
// AssetsService::DownloadTemporaryResource (staging file, Content-Type, metadata, moves, log
// lines) beside the same 100 through engine::Http::Download alone, both driven by an engine
// loop from a local server. The cache is emptied between iterations. The program prints the
// service/engine ratio of the wall times at the end.
//
// Clean-up: AssetsService::Initialize over 10,000 cached temporary files with metadata, once
// when all are recent (a scan that keeps everything) and once when all are past the retention
// (each one deleted with its metadata).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine_loop.h"
#include "engine/core/frame_clock.h"
#include "engine/platform/http/http.h"
#include "engine/platform/http/http_system.h"
#include "framework/assets/assets_service.h"
#include "framework/core/config_store.h"
#include "framework/core/platform_application.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDownloads = 100;
constexpr std::size_t kBytes = 256 * 1024;
constexpr int kCachedFiles = 10000;

// Listening again on the bound socket raises cpp-httplib's backlog of 5, so that 100
// connections opened at once are not dropped and retried a second later.
class BacklogServer : public httplib::Server {
 public:
  void RaiseBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

class MediaServer {
 public:
  MediaServer() : body_(kBytes, 'm') {
    server_.new_task_queue = [] { return new httplib::ThreadPool(kDownloads + 8); };
    server_.set_keep_alive_max_count(1000000);
    server_.set_tcp_nodelay(true);
    server_.Get(R"(/media/.*)", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(body_, "video/mp4");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    server_.RaiseBacklog();
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~MediaServer() {
    server_.stop();
    thread_.join();
  }
  std::string url(int index) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/media/clip" + std::to_string(index) + ".mp4";
  }

 private:
  std::string body_;
  BacklogServer server_;
  int port_ = 0;
  std::thread thread_;
};

MediaServer* g_server = nullptr;

// A data folder and a configuration folder of their own, with the framework pointed at them.
class BenchFolders {
 public:
  BenchFolders() : root_(fs::temp_directory_path() / ("marudo-assets-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(data());
    fs::create_directories(root_ / "config");
    std::ofstream(root_ / "config/CoreAssets.json") << R"({"timeout": 30000, "resources": []})";
    Velmora::Platform::Application::SetPersistentDataPath(data().string());
    Velmora::Config::ConfigStore::SetRoot(root_ / "config");
  }
  ~BenchFolders() {
    Velmora::Config::ConfigStore::UseDefaultRoot();
    fs::remove_all(root_);
  }
  fs::path data() const { return root_ / "data"; }

 private:
  fs::path root_;
};

void BM_ServiceTemporaryDownloads(benchmark::State& state) {
  BenchFolders folders;
  engine::EngineLoop loop(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
  engine::HttpSystem http;
  loop.AddSystem(&http);
  Velmora::Assets::AssetsService service;
  service.Initialize();
  for (auto _ : state) {
    int ended = 0;
    int failed = 0;
    for (int i = 0; i < kDownloads; ++i) {
      service.DownloadTemporaryResource(
          g_server->url(i), 1, {}, [&](const auto&) { ++ended; },
          [&](const auto&) {
            ++ended;
            ++failed;
          });
    }
    while (ended < kDownloads) loop.RunFrame();
    if (failed > 0) {
      state.SkipWithError("a service download failed");
      break;
    }
    state.PauseTiming();
    fs::remove_all(folders.data() / "Temp");
    state.ResumeTiming();
  }
  service.Deinitialize();
  state.SetBytesProcessed(state.iterations() * kDownloads * static_cast<std::int64_t>(kBytes));
}

void BM_EngineDownloads(benchmark::State& state) {
  BenchFolders folders;
  engine::EngineLoop loop(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
  engine::HttpSystem http;
  loop.AddSystem(&http);
  for (auto _ : state) {
    std::vector<std::shared_ptr<engine::HttpOperation>> operations;
    for (int i = 0; i < kDownloads; ++i) {
      operations.push_back(
          engine::Http::Download(g_server->url(i), "Temp/clip" + std::to_string(i) + ".mp4", folders.data().string()));
    }
    while (http.activeCount() > 0) loop.RunFrame();
    for (const auto& operation : operations) {
      if (!operation->isSuccess()) {
        state.SkipWithError(("engine download failed: " + operation->errorText()).c_str());
        return;
      }
    }
    state.PauseTiming();
    fs::remove_all(folders.data() / "Temp");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kDownloads * static_cast<std::int64_t>(kBytes));
}

void MakeCachedFiles(const fs::path& data, std::chrono::hours age) {
  const auto then = std::chrono::system_clock::now() - age;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(then.time_since_epoch()).count();
  const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  for (int i = 0; i < kCachedFiles; ++i) {
    // A hundred folders of a hundred files, as URLs of many ad campaigns spread them.
    const fs::path folder = data / "Temp" / ("campaign" + std::to_string(i / 100));
    if (i % 100 == 0) fs::create_directories(folder);
    const fs::path file = folder / ("clip_" + std::to_string(i) + ".mp4");
    std::ofstream(file) << "x";
    std::ofstream(folder / ("clip_" + std::to_string(i) + ".meta"))
        << R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})";
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
  }
}

void Cleanup(benchmark::State& state, std::chrono::hours age) {
  BenchFolders folders;
  const bool removesAll = age > std::chrono::hours(24 * 7);
  MakeCachedFiles(folders.data(), age);
  for (auto _ : state) {
    Velmora::Assets::AssetsService service;
    service.Initialize();
    state.PauseTiming();
    service.Deinitialize();
    if (removesAll) {
      fs::remove_all(folders.data() / "Temp");
      MakeCachedFiles(folders.data(), age);
    }
    state.ResumeTiming();
  }
  state.counters["files"] = kCachedFiles;
}

void BM_CleanupKeepsRecentFiles(benchmark::State& state) { Cleanup(state, std::chrono::hours(1)); }
void BM_CleanupRemovesUnusedFiles(benchmark::State& state) { Cleanup(state, std::chrono::hours(24 * 8)); }

BENCHMARK(BM_ServiceTemporaryDownloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineDownloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CleanupKeepsRecentFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CleanupRemovesUnusedFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Keeps each benchmark's wall time per iteration (the median with repetitions) for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")) {
        wall_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio() const {
    const auto service = wall_.find("BM_ServiceTemporaryDownloads");
    const auto engine = wall_.find("BM_EngineDownloads");
    if (service == wall_.end() || engine == wall_.end() || engine->second <= 0.0) return;
    std::printf("\n%d temporary downloads of %zu KiB: service %.2f ms, engine HTTP alone %.2f ms, ratio %.2f\n",
                kDownloads, kBytes / 1024, service->second, engine->second, service->second / engine->second);
  }

 private:
  std::map<std::string, double> wall_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Every download logs a line; the terminal would measure itself.
  engine::Debug::SetStderrEnabled(false);
  MediaServer server;
  g_server = &server;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  g_server = nullptr;
  return 0;
}
