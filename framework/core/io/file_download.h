#pragma once
// The framework's file download: GETs a URL into a file given relative to a base folder (the
// persistent data directory by default), over the engine's HTTP downloads, so the body
// streams into a part file that replaces the target only once it is complete; on any failure
// nothing of it is left and an existing target is kept. An existing file is overwritten.
//
// Progress is raised once per frame while it changes, and with 1 on success; then exactly one
// of Succeeded or Failed. All of them on the main thread (a download refused before it
// starts, such as an unsafe path, fails inside Start). Held by shared_ptr: a running
// download keeps itself alive until it ends; Cancel ends it. Main thread only.
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "framework/core/io/downloader_status_code.h"
#include "framework/core/io/file_utility.h"

namespace engine {
class HttpOperation;
}

namespace Velmora::IO {

class FileDownload : public std::enable_shared_from_this<FileDownload> {
  struct Key {
    explicit Key() = default;
  };

 public:
  FileDownload(Key, std::string url, std::string relativePath, int timeoutMs, TargetDirectory directory);

  // timeoutMs covers the whole transfer; 0 waits for as long as it takes.
  static std::shared_ptr<FileDownload> Create(std::string url, std::string relativePath, int timeoutMs,
                                              TargetDirectory directory = TargetDirectory::PersistentDataPath);

  // Once; later calls do nothing.
  void Start();
  // Ends a running download as WebRequestCanceled (Failed is raised before Cancel returns);
  // before Start, the download ends so at once. Does nothing once it has ended.
  void Cancel();

  bool IsStarted() const { return started_; }
  bool IsDone() const { return done_; }
  bool IsSuccessful() const { return done_ && status_ == DownloaderStatusCode::Success; }
  DownloaderStatusCode StatusCode() const { return status_; }
  // Empty unless it failed; says what failed (the HTTP status line, the disk error, ...).
  const std::string& Error() const { return error_; }
  const std::string& Url() const { return url_; }
  const std::string& RelativePath() const { return relativePath_; }
  TargetDirectory Directory() const { return directory_; }
  // Empty when the relative path is unsafe or the base folder unknown.
  std::string FullPath() const;
  float Progress() const { return progress_; }
  // The response's Content-Type header as received; empty without one.
  const std::string& ContentType() const { return contentType_; }

  engine::Event<float> ProgressChanged;
  engine::Event<const FileDownload&> Succeeded;
  engine::Event<const FileDownload&> Failed;

 private:
  void Poll();
  void Complete(const engine::HttpOperation& operation);
  void End(DownloaderStatusCode status, std::string error);

  std::string url_;
  std::string relativePath_;
  int timeoutMs_ = 0;
  TargetDirectory directory_ = TargetDirectory::PersistentDataPath;
  bool started_ = false;
  bool done_ = false;
  DownloaderStatusCode status_ = DownloaderStatusCode::Success;
  std::string error_;
  std::string contentType_;
  float progress_ = 0.0f;
  std::shared_ptr<engine::HttpOperation> operation_;
};

}  // namespace Velmora::IO
