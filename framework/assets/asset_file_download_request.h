#pragma once
// A file download of the assets service: the framework download of one URL into the cache,
// followed by its metadata. The body lands in a staging file beside the target; only once it
// is complete and the metadata is written are both moved into place, data first. So a failed
// or cut-off download, a full disk or a read-only folder leave neither a partial file nor
// stray metadata, and an older cached copy stays usable.
//
// With appendExtension the file's name gets the extension of its Content-Type and
// relativeSavePath follows it (temporary resources, found through their metadata); without,
// the file keeps its name and the metadata records no extension (configured resources, found
// by their fixed path). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "framework/assets/i_asset_file_download_request.h"

namespace Velmora::IO {
class FileDownload;
}

namespace Velmora::Assets {

class AssetFileDownloadRequest final : public IAssetFileDownloadRequest,
                                       public std::enable_shared_from_this<AssetFileDownloadRequest> {
  struct Key {
    explicit Key() = default;
  };

 public:
  AssetFileDownloadRequest(Key, std::string url, std::string relativeSavePath, std::uint32_t version, int timeoutMs,
                           bool appendExtension);

  static std::shared_ptr<AssetFileDownloadRequest> Create(std::string url, std::string relativeSavePath,
                                                          std::uint32_t version, int timeoutMs, bool appendExtension);
  // For a file already in place: no transfer; the caller finishes it.
  static std::shared_ptr<AssetFileDownloadRequest> ForCachedFile(std::string relativeSavePath, std::uint32_t version);

  bool IsDone() const override { return isDone_; }
  bool IsSuccessful() const override { return isSuccessful_; }
  AssetsRequestStatusCode StatusCode() const override { return statusCode_; }
  std::string Error() const override;
  std::string DestinationPath() const override;
  std::string FileUrl() const override { return url_; }

  void StartDownload() override;
  void StartDownload(ProgressCallback progress, Callback succeeded, Callback failed) override;
  void CancelDownload() override;

  // Ends a request that has no transfer, with that outcome and error.
  void FinishWithoutTransfer(bool success, AssetsRequestStatusCode status = AssetsRequestStatusCode::Success,
                             std::string error = {});

  // Relative to the persistent data directory; after a download, the file's final name.
  const std::string& relativeSavePath() const { return relativeSavePath_; }
  std::uint32_t version() const { return version_; }

  // Whether the file belongs to a download of this process that is still running (its
  // staging files, the downloader's part files), so a clean-up leaves it alone.
  static bool IsStagingFileOfRunningDownload(std::string_view relativePath);

 private:
  void OnDownloaded();
  void OnDownloadFailed();
  void End(bool success, AssetsRequestStatusCode status, std::string error);

  std::string url_;
  std::string relativeSavePath_;
  // <relativeSavePath>.<n>: the data is staged in <stem>.download, the metadata in
  // <stem>.meta.download.
  std::string stagingStem_;
  std::string stagingPath_;
  std::uint32_t version_ = 0;
  int timeoutMs_ = 0;
  bool appendExtension_ = false;
  bool isDone_ = false;
  bool isSuccessful_ = false;
  bool downloadStarted_ = false;
  AssetsRequestStatusCode statusCode_ = AssetsRequestStatusCode::Success;
  std::string error_;
  ProgressCallback progress_;
  Callback succeeded_;
  Callback failed_;
  std::shared_ptr<IO::FileDownload> download_;
  // The download's end handlers hold this request alive while it runs; removed when it ends,
  // or the request and its download would keep each other forever.
  engine::Subscription succeededToken_;
  engine::Subscription failedToken_;
};

}  // namespace Velmora::Assets
