/*
 * Downloads one URL to a uniquely named staging file, then puts the data and its metadata in place
 * as a pair. StartDownload hooks handlers to the transfer; its end events lead to OnDownloaded or
 * OnDownloadFailed, and both finish in End, which records the outcome and runs one callback.
 * Staging names of running requests sit in a process-wide set, so a clean-up can recognise them. A
 * request for a file already cached skips all this and is closed by FinishWithoutTransfer.
 */
#include "framework/assets/asset_file_download_request.h"

#include <atomic>
#include <set>
#include <utility>

#include "framework/assets/asset_cache.h"
#include "framework/assets/asset_cache_paths.h"
#include "framework/assets/asset_metadata.h"
#include "framework/core/composite_format.h"
#include "framework/core/io/file_download.h"
#include "framework/core/io/file_utility.h"
#include "framework/core/log.h"

namespace Velmora::Assets {
namespace {

using IO::FileUtility;

// Stems are stored with a trailing dot, so "Temp/a.1." does not match "Temp/a.10.download". The
// set has no lock and relies on main-thread use.
std::set<std::string>& RunningStagingStems() {
  static std::set<std::string> stems;
  return stems;
}

// Unique per request, so two downloads of the same file never share a staging file.
std::string NextStagingStem(const std::string& relativeSavePath) {
  static std::atomic<unsigned> counter{0};
  return relativeSavePath + "." + std::to_string(counter.fetch_add(1));
}

}  // namespace

AssetFileDownloadRequest::AssetFileDownloadRequest(Key, std::string url, std::string relativeSavePath,
                                                   std::uint32_t version, int timeoutMs, bool appendExtension)
    : url_(std::move(url)),
      relativeSavePath_(std::move(relativeSavePath)),
      version_(version),
      timeoutMs_(timeoutMs),
      appendExtension_(appendExtension) {}

std::shared_ptr<AssetFileDownloadRequest> AssetFileDownloadRequest::Create(std::string url,
                                                                           std::string relativeSavePath,
                                                                           std::uint32_t version, int timeoutMs,
                                                                           bool appendExtension) {
  return std::make_shared<AssetFileDownloadRequest>(Key{}, std::move(url), std::move(relativeSavePath), version,
                                                    timeoutMs, appendExtension);
}

std::shared_ptr<AssetFileDownloadRequest> AssetFileDownloadRequest::ForCachedFile(std::string relativeSavePath,
                                                                                  std::uint32_t version) {
  // The empty URL and zero timeout are placeholders, as no transfer reads them.
  return Create({}, std::move(relativeSavePath), version, 0, false);
}

std::string AssetFileDownloadRequest::Error() const {
  // The request's own error wins; until one is set, the transfer's error shows through.
  if (!error_.empty() || !download_) return error_;
  return download_->Error();
}

std::string AssetFileDownloadRequest::DestinationPath() const {
  const auto path = FileUtility::FullPath(relativeSavePath_);
  return path ? path->string() : std::string();
}

void AssetFileDownloadRequest::StartDownload() { StartDownload({}, {}, {}); }

void AssetFileDownloadRequest::StartDownload(ProgressCallback progress, Callback succeeded, Callback failed) {
  // A request runs once. This test comes first because downloadStarted_ stays true after the end,
  // and because a request closed by FinishWithoutTransfer is done without ever having started.
  if (isDone_) {
    VLOG_ERROR("The download process has already been finalized.");
    return;
  }
  if (downloadStarted_) {
    VLOG_ERROR("The download process has already been started");
    return;
  }
  // Set before the path check, with the callbacks stored, so that a refused path still reaches the
  // failed callback and cannot be started again. That callback then runs before StartDownload
  // returns.
  downloadStarted_ = true;
  progress_ = std::move(progress);
  succeeded_ = std::move(succeeded);
  failed_ = std::move(failed);
  if (std::string problem = FileUtility::CheckRelativePath(relativeSavePath_); !problem.empty()) {
    End(false, AssetsRequestStatusCode::BadWebRequest,
        "Assets: cannot download " + url_ + " into the cache: " + problem);
    return;
  }
  stagingStem_ = NextStagingStem(relativeSavePath_);
  stagingPath_ = stagingStem_ + ".download";
  // Registered before the transfer starts, so its files are recognised from the first byte; End
  // takes the stem out again.
  RunningStagingStems().insert(stagingStem_ + ".");
  download_ = IO::FileDownload::Create(url_, stagingPath_, timeoutMs_);
  // The progress handler is not removed in End, so it holds the request weakly; a strong reference
  // would form a cycle through download_.
  std::weak_ptr<AssetFileDownloadRequest> weak = weak_from_this();
  download_->ProgressChanged.Add([weak](float value) {
    if (const auto self = weak.lock(); self && self->progress_) self->progress_(value);
  });
  succeededToken_ = download_->Succeeded.Add([self = shared_from_this()](const IO::FileDownload&) { self->OnDownloaded(); });
  failedToken_ = download_->Failed.Add([self = shared_from_this()](const IO::FileDownload&) { self->OnDownloadFailed(); });
  // Started last, so no event can be raised before its handler is attached.
  download_->Start();
}

// Only passes the wish on: the outcome is recorded when the transfer raises an end event. Without
// a transfer, or once done, it does nothing.
void AssetFileDownloadRequest::CancelDownload() {
  if (isDone_ || !download_) return;
  download_->Cancel();
}

void AssetFileDownloadRequest::OnDownloaded() {
  const std::string contentType = download_->ContentType();
  const std::string extension = appendExtension_ ? ExtensionForMimeType(contentType) : std::string();
  // Also drops folders that existed only for the staging file; a folder still holding an older
  // copy is not empty and stays.
  auto abandon = [&](const std::string& leftover) {
    FileUtility::Delete(leftover);
    AssetCache::RemoveEmptyDirectoriesUpwards(leftover);
  };

  if (!FileUtility::Exists(stagingPath_)) {
    VLOG_ERROR_FORMAT("Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.",
                      relativeSavePath_, version_);
    End(false, AssetsRequestStatusCode::ResourceSaveFailed,
        Format("Meta file cannot be created for non existing file: \"{0}\".", relativeSavePath_));
    return;
  }

  // Must be read before the new metadata replaces it below, as it is the only record of the older
  // copy's extension.
  const std::optional<AssetMetadata> previous = AssetCache::ReadMetadata(relativeSavePath_);
  const AssetMetadata metadata{version_, contentType, extension};
  // Begins with the registered stem, so it counts as part of the running download, and does not
  // end in ".meta", so ListCachedFiles does not take it for a finished entry.
  const std::string stagedMeta = stagingStem_ + ".meta.download";
  if (const IO::FileOperationResult written = FileUtility::CreateFile(stagedMeta, metadata.ToJson()); !written) {
    VLOG_ERROR_FORMAT("Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.",
                      relativeSavePath_, version_);
    abandon(stagingPath_);
    End(false, written.diskFull ? AssetsRequestStatusCode::NoSpaceOnDisk : AssetsRequestStatusCode::ResourceSaveFailed,
        written.error);
    return;
  }

  const std::string finalPath = relativeSavePath_ + extension;
  if (const IO::FileOperationResult moved = FileUtility::Move(stagingPath_, finalPath); !moved) {
    // Deleted before abandon runs, or the folder would still hold this file and could not be
    // removed.
    FileUtility::Delete(stagedMeta);
    abandon(stagingPath_);
    End(false, AssetsRequestStatusCode::ResourceSaveFailed, moved.error);
    return;
  }
  if (const IO::FileOperationResult moved = FileUtility::Move(stagedMeta, AssetCachePaths::MetaPath(relativeSavePath_));
      !moved) {
    // The new data is in place but its metadata is not: neither may stay, or the old
    // metadata would vouch for the new file.
    FileUtility::Delete(stagedMeta);
    // With an appended extension, finalPath is "Temp/icon_42.png" and the old metadata is found
    // through the fallback to "Temp/icon_42.meta".
    AssetCache::DeleteCachedFile(finalPath, true);
    End(false, AssetsRequestStatusCode::ResourceSaveFailed, moved.error);
    return;
  }
  // If the type changed from ".jpg" to ".png", "Temp/icon_42.jpg" is now unreferenced and goes.
  // With equal extensions the same path holds the new file, so it must be skipped.
  if (previous && previous->fileExtension != extension) {
    FileUtility::Delete(relativeSavePath_ + previous->fileExtension);  // the older copy under its own name
  }
  // Changed only after the metadata paths above were built from the name without extension, and
  // before End, so the callback sees the final name in DestinationPath.
  relativeSavePath_ = finalPath;
  End(true, AssetsRequestStatusCode::Success, {});
}

void AssetFileDownloadRequest::OnDownloadFailed() {
  // The downloader removed its part file and kept the target; only an emptied folder it made
  // may be left.
  FileUtility::Delete(stagingPath_);
  AssetCache::RemoveEmptyDirectoriesUpwards(stagingPath_);
  // Called after the clean-up, so a callback that retries or inspects the cache finds no
  // leftovers.
  End(false, AssetsRequestStatusCodeFor(download_->StatusCode()), download_->Error());
}

// Runs no callback; the caller already knows the outcome. The first outcome stands, so a later
// call changes nothing.
void AssetFileDownloadRequest::FinishWithoutTransfer(bool success, AssetsRequestStatusCode status, std::string error) {
  if (isDone_) return;
  isDone_ = true;
  isSuccessful_ = success;
  statusCode_ = status;
  error_ = std::move(error);
}

bool AssetFileDownloadRequest::IsStagingFileOfRunningDownload(std::string_view relativePath) {
  for (const std::string& stem : RunningStagingStems()) {
    // The stem "Temp/a.1." covers both "Temp/a.1.download" and "Temp/a.1.meta.download".
    if (relativePath.starts_with(stem)) return true;
  }
  return false;
}

// The single exit of a started request. The order matters: bookkeeping and results are settled
// before the callback runs, so it can query the request, and a nested call returns at the isDone_
// test.
void AssetFileDownloadRequest::End(bool success, AssetsRequestStatusCode status, std::string error) {
  if (isDone_) return;
  // The stem is empty when the path was refused before staging; download_ is null in that case
  // too.
  if (!stagingStem_.empty()) RunningStagingStems().erase(stagingStem_ + ".");
  isDone_ = true;
  if (download_) {
    // A handler being raised now stays alive until it returns (events raise a copy).
    download_->Succeeded.Remove(succeededToken_);
    download_->Failed.Remove(failedToken_);
  }
  isSuccessful_ = success;
  statusCode_ = status;
  error_ = std::move(error);
  // Keeps the request alive through the callback, even if clearing the callbacks or the callback
  // itself drops the last outside reference.
  const std::shared_ptr<IAssetFileDownloadRequest> self = shared_from_this();
  // Each callback runs at most once; letting go of them frees what they hold (often the asset
  // request that holds this one).
  const Callback callback = std::move(success ? succeeded_ : failed_);
  // Both are cleared, the unused one included, since either may hold the owner of this request.
  succeeded_ = {};
  failed_ = {};
  progress_ = {};
  if (callback) callback(self);
}

}  // namespace Velmora::Assets
