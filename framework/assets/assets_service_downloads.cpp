// Downloading without loading: configured resources and temporary resources.
#include <utility>

#include "framework/assets/asset_cache.h"
#include "framework/assets/asset_cache_paths.h"
#include "framework/assets/asset_file_download_request.h"
#include "framework/assets/assets_service.h"
#include "framework/core/composite_format.h"
#include "framework/core/io/file_utility.h"
#include "framework/core/log.h"

namespace Velmora::Assets {

using IO::FileUtility;

namespace {

// Fetches files into the on-device cache without loading them, for a configured resource variant
// or a bare URL. Both entry points look for a quick ending first: a refused cache path or an
// up-to-date copy ends the call at once, with progress 1 and a finished request passed to the
// matching callback. Otherwise a transfer starts and the callbacks arrive through it. A configured
// download is also registered in the variant's DownloadRequest before the transfer starts and
// cleared when it ends, so that a second download of the same variant can be refused.
void Report(const IAssetsService::ProgressCallback& progress, float value) {
  if (progress) progress(value);
}

void Call(const IAssetsService::DownloadCallback& callback, const std::shared_ptr<IAssetFileDownloadRequest>& request) {
  if (callback) callback(request);
}

}  // namespace

// Tests four endings in order: cache path refused, copy already present, variant busy, transfer
// started. The first three run the callbacks before this method returns, so callers must be ready
// for them during the call.
void AssetsService::DownloadResource(const std::string& resource, const VariantName& variant, ProgressCallback progress,
                                     DownloadCallback succeeded, DownloadCallback failed) {
  const Target target = Find(resource, variant);
  AssetsResource& found = *target.resource;
  AssetsResourceVariant& chosen = *target.variant;
  const std::string suffix = chosen.identifier.empty() ? std::string() : Format(" variant \"{0}\"", chosen.identifier);
  const std::string cachePath = AssetCachePaths::GetVariantCachePath(found, chosen);
  if (std::string problem = CachePathProblem(found, chosen, cachePath); !problem.empty()) {
    VLOG_ERROR(problem);
    auto refused = AssetFileDownloadRequest::ForCachedFile(cachePath, chosen.requiredVersion);
    refused->FinishWithoutTransfer(false, AssetsRequestStatusCode::BadWebRequest, std::move(problem));
    Report(progress, 1.0f);
    Call(failed, refused);
    return;
  }

  const bool upToDate = IsResourceUpToDate(resource, variant);
  // The earlier location is checked only when the first test fails, so an up-to-date copy is never
  // replaced by a move.
  const bool earlierUpToDate = !upToDate && IsEarlierCopyUpToDate(found, chosen);
  if (upToDate || earlierUpToDate) {
    if (earlierUpToDate) MoveFromEarlierLocation(found, chosen);
    Report(progress, 1.0f);
    auto cached = AssetFileDownloadRequest::ForCachedFile(cachePath, chosen.requiredVersion);
    cached->FinishWithoutTransfer(true);
    Report(progress, 1.0f);
    Call(succeeded, cached);
    return;
  }

  // LoadResource uses the same slot, so a running load-with-download also refuses this call. The
  // second caller gets a failure and is not attached to the running transfer.
  if (chosen.DownloadRequest) {
    auto busy = AssetFileDownloadRequest::ForCachedFile(cachePath, chosen.requiredVersion);
    busy->FinishWithoutTransfer(false, AssetsRequestStatusCode::AlreadyDownloading,
                                "Another request is already downloading the resource variant. Check if any request is "
                                "downloading the variant before starting the download. ");
    Report(progress, 1.0f);
    Call(failed, busy);
    return;
  }

  const std::string url = GetDownloadUrl(chosen);
  auto request = std::make_shared<AssetRequest>();
  request->State = AssetRequestState::Downloading;
  // Registered before StartDownload, so the slot is already filled whenever the end callbacks come
  // to clear it.
  chosen.DownloadRequest = request;
  auto download = AssetFileDownloadRequest::Create(url, cachePath, chosen.requiredVersion, Node().timeout, false);
  request->FileDownloadRequest = download;
  const VariantKey key = KeyOf(found, chosen);
  // The callbacks can outlive the service. They test this token before touching `this`, while the
  // caller's own callback runs either way.
  std::weak_ptr<bool> alive = alive_;
  VLOG_INFO_FORMAT("Downloading resource \"{0}\"{1} from remote server...", found.identifier, suffix);
  download->StartDownload(
      [request, progress](float value) {
        request->SetProgress(value);
        Report(progress, value);
      },
      [this, alive, key, request, succeeded](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
        // A request that was finished earlier, for example by a cancel, keeps the outcome it
        // already has.
        if (!request->IsDone) {
          request->StatusCode = AssetsRequestStatusCode::Success;
          request->Finish(true);
        }
        if (!alive.expired()) ClearDownloadRequest(key, request);
        Call(succeeded, done);
      },
      [this, alive, key, request, failed](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
        if (!alive.expired()) ClearDownloadRequest(key, request);
        if (!request->IsDone) {
          request->Error = done->Error();
          request->StatusCode = done->StatusCode();
          request->State = AssetRequestState::Idle;
          request->Finish(false);
        }
        Call(failed, done);
      });
}

void AssetsService::DownloadTemporaryResource(const std::string& url, std::uint32_t version, ProgressCallback progress,
                                              DownloadCallback succeeded, DownloadCallback failed) {
  if (url.empty()) {
    VLOG_ERROR_FORMAT("Invalid url `{0}`.", url);
    Report(progress, 1.0f);
    // Without a URL there is no request to describe, so the failure callback receives null here
    // and must allow for it.
    Call(failed, nullptr);
    return;
  }
  bool upToDate = false;
  // Both tests are needed: a path alone does not show that the copy meets the requested version.
  if (const auto cached = FindTemporaryCopy(url, version, upToDate); cached && upToDate) {
    Report(progress, 1.0f);
    FileUtility::RecordAccess(*cached);
    auto request = AssetFileDownloadRequest::ForCachedFile(*cached, version);
    request->FinishWithoutTransfer(true);
    Call(succeeded, request);
    return;
  }
  const std::string path = AssetCachePaths::GetTemporaryCachePathForUrl(url);
  if (std::string problem = FileUtility::CheckRelativePath(path); !problem.empty()) {
    std::string error = "Assets: the resource '" + url + "' cannot be cached: " + problem;
    VLOG_ERROR(error);
    auto refused = AssetFileDownloadRequest::ForCachedFile(path, version);
    refused->FinishWithoutTransfer(false, AssetsRequestStatusCode::BadWebRequest, std::move(error));
    Report(progress, 1.0f);
    Call(failed, refused);
    return;
  }
  VLOG_INFO_FORMAT("Downloading resource \"{0}\" from remote server...", url);
  auto request = AssetFileDownloadRequest::Create(url, path, version, Node().timeout, true);
  // These callbacks need nothing from the service, so they are handed over without a lifetime
  // check.
  request->StartDownload(std::move(progress), std::move(succeeded), std::move(failed));
}

}  // namespace Velmora::Assets
