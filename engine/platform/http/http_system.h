#pragma once
// The HTTP client of the engine: one libcurl multi handle driven from the frame loop. Each
// frame's dispatch moves every transfer forward without blocking and completes the finished
// ones there, so completions and callbacks arrive on the main thread in the frame a transfer
// finishes (in the next one at the latest). Nothing is capped: every started transfer runs
// at once (libcurl reuses kept-alive connections per host).
//
// Add it to the loop (loop.AddSystem(&http)); Http::Send and friends use the current one.
// The newest live system is current; destroying it restores the previous one and ends its
// running transfers as Canceled. Main thread only.
//
// HTTPS always verifies the peer certificate and the host name; there is no switch to turn
// that off (tests use plain http on 127.0.0.1).
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/engine_system.h"
#include "engine/platform/http/file_download_options.h"
#include "engine/platform/http/http_operation.h"
#include "engine/platform/http/http_request.h"

namespace engine {

class HttpSystem final : public IEngineSystem {
 public:
  HttpSystem();
  ~HttpSystem() override;
  HttpSystem(const HttpSystem&) = delete;
  HttpSystem& operator=(const HttpSystem&) = delete;

  static HttpSystem* Current();

  std::shared_ptr<HttpOperation> Send(HttpRequest request);
  // Streams into baseDirectory/relativePath (see Http::Download).
  std::shared_ptr<HttpOperation> Download(std::string url, std::string_view relativePath,
                                          std::string_view baseDirectory, FileDownloadOptions options = {});

  // Transfers started and not yet completed.
  std::size_t activeCount() const { return transfers_.size(); }

  // One non-blocking step of every transfer, then completions. Called by the loop each frame;
  // a host without a loop (a tool, a benchmark) may call it in its own loop.
  void OnDispatch() override;

 private:
  friend class HttpOperation;
  struct Transfer;

  std::shared_ptr<HttpOperation> Start(HttpRequest request, std::filesystem::path downloadPath,
                                       std::filesystem::path downloadBase = {});
  void Abort(HttpOperation& operation);

  void* multi_ = nullptr;                                           // CURLM*, kept out of this header
  std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL* easy handle
  HttpSystem* previous_ = nullptr;
};

}  // namespace engine
