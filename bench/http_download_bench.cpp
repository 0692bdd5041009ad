// 200 parallel 64 KiB downloads from a local server, through the engine (HttpSystem driven by
// an engine loop, one non-blocking libcurl step per frame, files written through a part file
// and renamed) beside the same 200 through a bare libcurl multi loop (blocking poll, files
// written straight, or, as the fair floor, each written to its own part file with write(2) and
// renamed into place when done, as the engine does). The memory variants leave the disk out.
// After the runs the program prints engine/bare ratios of the wall times.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_loop.h"
#include "engine/core/frame_clock.h"
#include "engine/platform/http/http.h"
#include "engine/platform/http/http_system.h"

namespace {

constexpr int kTransfers = 200;
constexpr std::size_t kBytes = 64 * 1024;

// cpp-httplib listens with a backlog of 5; 200 connections at once would have their SYNs
// dropped and retried a second later. Listening again on the bound socket widens it.
class WideBacklogServer : public httplib::Server {
 public:
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

class BenchServer {
 public:
  BenchServer() : blob_(kBytes, 'x') {
    // One thread per transfer in flight, and connections kept for the whole run, so the
    // server is never what is measured.
    server_.new_task_queue = [] { return new httplib::ThreadPool(kTransfers + 16); };
    server_.set_keep_alive_max_count(1000000);
    server_.set_keep_alive_timeout(30);
    // Without it every answer on a reused connection waits for the client's delayed ACK.
    server_.set_tcp_nodelay(true);
    server_.Get("/blob", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(blob_, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    server_.WidenBacklog();
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BenchServer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/blob"; }

 private:
  std::string blob_;
  WideBacklogServer server_;
  int port_ = 0;
  std::thread thread_;
};

BenchServer* g_server = nullptr;

class TempDir {
 public:
  TempDir() : path_(std::filesystem::temp_directory_path() / ("marudo-http-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void ThroughEngine(benchmark::State& state, bool toFiles) {
  TempDir dir;
  engine::EngineLoop loop(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
  engine::HttpSystem http;
  loop.AddSystem(&http);
  const std::string url = g_server->url();
  std::int64_t frames = 0;
  for (auto _ : state) {
    std::vector<std::shared_ptr<engine::HttpOperation>> operations;
    operations.reserve(kTransfers);
    for (int i = 0; i < kTransfers; ++i) {
      operations.push_back(toFiles ? engine::Http::Download(url, "d/" + std::to_string(i) + ".bin", dir.path().string())
                                   : engine::Http::Send(engine::HttpRequest::Get(url)));
    }
    while (http.activeCount() > 0) {
      loop.RunFrame();
      ++frames;
    }
    for (const auto& operation : operations) {
      if (!operation->isSuccess()) {
        state.SkipWithError(("engine transfer failed: " + operation->errorText()).c_str());
        return;
      }
    }
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(state.iterations() * kTransfers * static_cast<std::int64_t>(kBytes));
}

enum class BareSink { Memory, File, PartFileAndRename };

struct BareTransfer {
  CURL* easy = nullptr;
  std::FILE* file = nullptr;
  int fd = -1;  // the part file
  std::string memory;
};

std::size_t BareWrite(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<BareTransfer*>(user);
  if (transfer->file != nullptr) return std::fwrite(data, size, count, transfer->file) * size;
  if (transfer->fd >= 0) {
    std::size_t left = size * count;
    while (left > 0) {
      const ssize_t written = ::write(transfer->fd, data, left);
      if (written <= 0) return 0;
      data += written;
      left -= static_cast<std::size_t>(written);
    }
    return size * count;
  }
  transfer->memory.append(data, size * count);
  return size * count;
}

void ThroughBareMulti(benchmark::State& state, BareSink sink) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "d");
  CURLM* multi = curl_multi_init();
  const std::string url = g_server->url();
  for (auto _ : state) {
    std::vector<BareTransfer> transfers(kTransfers);
    for (int i = 0; i < kTransfers; ++i) {
      BareTransfer& t = transfers[i];
      t.easy = curl_easy_init();
      const std::filesystem::path target = dir.path() / "d" / (std::to_string(i) + ".bin");
      if (sink == BareSink::File) t.file = std::fopen(target.c_str(), "wb");
      if (sink == BareSink::PartFileAndRename) {
        const std::string part = target.string() + ".part";
        t.fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      }
      curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
      curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &BareWrite);
      curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
      curl_multi_add_handle(multi, t.easy);
    }
    int running = kTransfers;
    while (running > 0) {
      curl_multi_perform(multi, &running);
      if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    int left = 0;
    bool failed = false;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK) failed = true;
    }
    for (int i = 0; i < kTransfers; ++i) {
      BareTransfer& t = transfers[i];
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      if (t.file != nullptr) std::fclose(t.file);
      if (t.fd >= 0) {
        if (::close(t.fd) != 0) failed = true;
        const std::filesystem::path target = dir.path() / "d" / (std::to_string(i) + ".bin");
        std::error_code error;
        std::filesystem::rename(target.string() + ".part", target, error);
        if (error) failed = true;
      }
    }
    if (failed) {
      state.SkipWithError("bare libcurl transfer failed");
      break;
    }
  }
  curl_multi_cleanup(multi);
  state.SetBytesProcessed(state.iterations() * kTransfers * static_cast<std::int64_t>(kBytes));
}

void BM_EngineDownloadToFiles(benchmark::State& state) { ThroughEngine(state, true); }
void BM_BareCurlMultiToFiles(benchmark::State& state) { ThroughBareMulti(state, BareSink::File); }
void BM_BareCurlMultiToPartFilesAndRename(benchmark::State& state) {
  ThroughBareMulti(state, BareSink::PartFileAndRename);
}
void BM_EngineSendToMemory(benchmark::State& state) { ThroughEngine(state, false); }
void BM_BareCurlMultiToMemory(benchmark::State& state) { ThroughBareMulti(state, BareSink::Memory); }
BENCHMARK(BM_EngineDownloadToFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCurlMultiToFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCurlMultiToPartFilesAndRename)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineSendToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCurlMultiToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's wall time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the median (reported after the single runs) wins.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")) {
        wall_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const char* label, const std::string& engine, const std::string& bare) const {
    const auto e = wall_.find(engine);
    const auto b = wall_.find(bare);
    if (e == wall_.end() || b == wall_.end() || b->second <= 0.0) return;
    std::printf("%s: engine %.2f ms, bare libcurl multi %.2f ms, ratio %.2f\n", label, e->second, b->second,
                e->second / b->second);
  }

 private:
  std::map<std::string, double> wall_;
};

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BenchServer server;
  g_server = &server;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d parallel downloads of %zu KiB each:\n", kTransfers, kBytes / 1024);
  reporter.PrintRatio("to files ", "BM_EngineDownloadToFiles", "BM_BareCurlMultiToFiles");
  reporter.PrintRatio("to files, fair floor (part file and rename)", "BM_EngineDownloadToFiles",
                      "BM_BareCurlMultiToPartFilesAndRename");
  reporter.PrintRatio("to memory", "BM_EngineSendToMemory", "BM_BareCurlMultiToMemory");
  benchmark::Shutdown();
  g_server = nullptr;
  return 0;
}
