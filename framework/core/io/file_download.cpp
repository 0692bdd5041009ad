/*
 * Runs one HTTP download into a file below a base folder and reports its course through events.
 * Start checks the path, base folder and time-out, then hands the transfer to the engine; a
 * callback per frame polls the progress, and the operation's completion callback leads to
 * Complete. Refusals, cancels and completions meet in End, which records the outcome and raises
 * one final event. Listeners belong on the events before Start, since a refusal raises Failed
 * inside it.
 */
#include "framework/core/io/file_download.h"

#include <utility>

#include "engine/platform/http/file_download_options.h"
#include "engine/platform/http/http.h"
#include "engine/platform/http/http_operation.h"
#include "framework/core/each_frame.h"

namespace Velmora::IO {

// Key is private to the class, so although make_shared needs this constructor public, outside code
// has to go through Create. Start relies on that, because shared_from_this throws on an object no
// shared_ptr owns.
FileDownload::FileDownload(Key, std::string url, std::string relativePath, int timeoutMs, TargetDirectory directory)
    : url_(std::move(url)), relativePath_(std::move(relativePath)), timeoutMs_(timeoutMs), directory_(directory) {}

std::shared_ptr<FileDownload> FileDownload::Create(std::string url, std::string relativePath, int timeoutMs,
                                                   TargetDirectory directory) {
  return std::make_shared<FileDownload>(Key{}, std::move(url), std::move(relativePath), timeoutMs, directory);
}

std::string FileDownload::FullPath() const {
  const auto path = FileUtility::FullPath(relativePath_, directory_);
  return path ? path->string() : std::string();
}

void FileDownload::Start() {
  if (started_ || done_) return;
  started_ = true;
  if (std::string problem = FileUtility::CheckRelativePath(relativePath_); !problem.empty()) {
    End(DownloaderStatusCode::BadWebRequest, std::move(problem));
    return;
  }
  const std::string base = FileUtility::BaseDirectory(directory_);
  if (base.empty()) {
    End(DownloaderStatusCode::BadWebRequest,
        "FileDownload: the base folder of \"" + relativePath_ +
            "\" is not known; call Velmora::Platform::Application::CacheRuntimeValues at start-up");
    return;
  }
  if (timeoutMs_ < 0) {
    End(DownloaderStatusCode::BadWebRequest, "FileDownload: the time-out of " + std::to_string(timeoutMs_) +
                                                 " ms for " + url_ + " is negative; use 0 for no time-out");
    return;
  }
  engine::FileDownloadOptions options;
  options.timeoutMs = timeoutMs_;
  operation_ = engine::Http::Download(url_, relativePath_, base, options);
  // A weak pointer, so the frame callback does not prolong the download's life; it returns false
  // once the object is gone or done.
  std::weak_ptr<FileDownload> weak = weak_from_this();
  if (!operation_->isDone()) {
    Utility::EachFrame::Run([weak] {
      const auto self = weak.lock();
      if (!self || self->done_) return false;
      self->Poll();
      return !self->done_;
    });
  }
  // The running operation holds this download until it completes (the HTTP system keeps
  // the operation while its transfer runs).
  operation_->OnCompleted(
      [self = shared_from_this()](const engine::HttpOperation& operation) { self->Complete(operation); });
}

void FileDownload::Cancel() {
  if (done_) return;
  // Abort leads through the completion callback to Complete and End, so End is not called from
  // here.
  if (operation_ && !operation_->isDone()) {
    operation_->Abort();  // completes at once, as canceled
    return;
  }
  End(DownloaderStatusCode::WebRequestCanceled, "FileDownload: " + url_ + " was canceled before it started");
}

void FileDownload::Poll() {
  if (!operation_) return;
  const float now = operation_->progress();
  // A finished operation is left to Complete, which reports the final 1 only on success.
  if (now != progress_ && !operation_->isDone()) {
    progress_ = now;
    ProgressChanged.Invoke(progress_);
  }
}

void FileDownload::Complete(const engine::HttpOperation& operation) {
  if (done_) return;
  contentType_ = operation.response().contentType();
  const DownloaderStatusCode status = DownloaderStatusCodeFor(operation.result());
  if (status == DownloaderStatusCode::Success) {
    // A poll may already have reported 1, which is then not raised twice; after 0.4, say, it still
    // is.
    if (progress_ != 1.0f) {
      progress_ = 1.0f;
      ProgressChanged.Invoke(progress_);
    }
    End(status, {});
    return;
  }
  End(status, operation.errorText().empty() ? std::string(ToString(status)) : operation.errorText());
}

void FileDownload::End(DownloaderStatusCode status, std::string error) {
  if (done_) return;
  // The outcome is stored before listeners run, so they read the final state, and a Cancel called
  // from one returns at once.
  done_ = true;
  status_ = status;
  error_ = std::move(error);
  if (status == DownloaderStatusCode::Success) {
    Succeeded.Invoke(*this);
  } else {
    Failed.Invoke(*this);
  }
}

}  // namespace Velmora::IO
