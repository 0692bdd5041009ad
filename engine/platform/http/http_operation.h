#pragma once
// One request in flight, as the engine's request object: poll it each frame (isDone,
// progress) or register completion callbacks. Held by shared_ptr; the HTTP system keeps its
// own reference while the transfer runs, so dropping yours does not cancel it (Abort does).
// Main thread only: completion, callbacks and Abort all happen there.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/http/http_result.h"

namespace engine {

class HttpSystem;

class HttpOperation {
  struct Key {
    explicit Key() = default;
  };

 public:
  HttpOperation(Key, std::string url, std::filesystem::path downloadPath);
  HttpOperation(const HttpOperation&) = delete;
  HttpOperation& operator=(const HttpOperation&) = delete;

  bool isDone() const { return done_; }
  // Share of the response body received, 0..1 (stays 0 while the size is unknown, as for a
  // chunked body); exactly 1 once done, whatever the outcome.
  float progress() const { return progress_; }
  std::uint64_t downloadedBytes() const { return downloadedBytes_; }

  const HttpResult& result() const { return result_; }
  const HttpResponse& response() const { return result_.response; }
  HttpErrorKind error() const { return result_.error; }
  const std::string& errorText() const { return result_.errorText; }
  bool isSuccess() const { return done_ && result_.ok(); }

  const std::string& url() const { return url_; }
  // The file a download lands in; empty for a plain request.
  const std::filesystem::path& downloadPath() const { return downloadPath_; }

  // Ends a running transfer as Canceled; its callbacks run before Abort returns. Does nothing
  // once the transfer has finished (its real outcome is delivered).
  void Abort();

  // Called once, on the main thread, when the operation completes; at once when it already has.
  // Callbacks run in the order they were added; one that throws is logged and the rest still run.
  void OnCompleted(std::function<void(const HttpOperation&)> callback);

  // An operation that is already complete with this error (logged by the caller if needed).
  static std::shared_ptr<HttpOperation> Failed(std::string url, HttpErrorKind kind, std::string errorText);

 private:
  friend class HttpSystem;

  static std::shared_ptr<HttpOperation> Create(std::string url, std::filesystem::path downloadPath);
  void Complete(HttpResult result);
  void RunCallback(const std::function<void(const HttpOperation&)>& callback) const;

  std::string url_;
  std::filesystem::path downloadPath_;
  bool done_ = false;
  float progress_ = 0.0f;
  std::uint64_t downloadedBytes_ = 0;
  HttpResult result_;
  std::vector<std::function<void(const HttpOperation&)>> callbacks_;
  // Set while the transfer runs; cleared by the system when it ends or shuts down.
  HttpSystem* system_ = nullptr;
};

}  // namespace engine
