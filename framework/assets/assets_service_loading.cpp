// Loading: configured resources (packaged, moved, cached or downloaded first), temporary
// resources, and the file loads behind both.
#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "engine/platform/archive/asset_archive_load.h"
#include "engine/render/image_codec.h"
#include "framework/assets/asset_cache.h"
#include "framework/assets/asset_cache_paths.h"
#include "framework/assets/asset_file_download_request.h"
#include "framework/assets/assets_service.h"
#include "framework/core/composite_format.h"
#include "framework/core/each_frame.h"
#include "framework/core/io/file_utility.h"
#include "framework/core/log.h"
#include "framework/core/type_name.h"

namespace Velmora::Assets {

using IO::FileUtility;
using Platform::TargetDirectory;

namespace {

// Turns a resource name or URL into a loaded texture or asset archive and reports the result
// through the caller's request. Public calls create or accept a request, resolve the variant and
// pass on to a shared routine that picks the source: packaged file, cached file or download. Every
// file then goes through LoadResourceFromFile, which decodes textures on the spot and starts
// archives asynchronously. A request can therefore end before the public call returns or many
// frames later. Download callbacks check alive_ before using the service, and running archive
// loads are kept alive by archiveLoads_.
std::string VariantSuffix(const AssetsResourceVariant& variant) {
  return variant.identifier.empty() ? std::string() : Format(" variant \"{0}\"", variant.identifier);
}

// Must run before the load starts, because a load can finish inside the same call and a handler
// added afterwards would miss the event. Empty callbacks are not added, so the events hold only
// callable handlers.
template <class TRequest, class TCallback>
void Subscribe(TRequest& request, TCallback ended, TCallback progressUpdated) {
  if (ended) request.Finished.Add(std::move(ended));
  if (progressUpdated) request.ProgressUpdated.Add(std::move(progressUpdated));
}

}  // namespace

// A cached texture is read and decoded within this call, so `ended` may already have run when the
// request is returned.
std::shared_ptr<TextureRequest> AssetsService::LoadTexture(const std::string& resource, const VariantName& variant,
                                                           TextureCallback ended, TextureCallback progressUpdated) {
  auto request = std::make_shared<TextureRequest>();
  Subscribe(*request, std::move(ended), std::move(progressUpdated));
  LoadTexture(request, resource, variant);
  return request;
}

// Takes a request made by the caller. Handlers should be attached beforehand, since the load may
// finish before this returns.
void AssetsService::LoadTexture(const std::shared_ptr<TextureRequest>& request, const std::string& resource,
                                const VariantName& variant) {
  const Target target = Find(resource, variant);
  LoadResource(request, *target.resource, *target.variant);
}

// Needs no configured resource: the URL and version alone decide whether the cached copy serves or
// a download starts.
std::shared_ptr<TextureRequest> AssetsService::LoadTemporaryTexture(const std::string& url, std::uint32_t version,
                                                                    TextureCallback ended,
                                                                    TextureCallback progressUpdated) {
  auto request = std::make_shared<TextureRequest>();
  Subscribe(*request, std::move(ended), std::move(progressUpdated));
  LoadTemporaryResource(request, url, version);
  return request;
}

std::shared_ptr<BundleRequest> AssetsService::LoadBundle(const std::string& resource, const VariantName& variant,
                                                         BundleCallback ended, BundleCallback progressUpdated) {
  auto request = std::make_shared<BundleRequest>();
  Subscribe(*request, std::move(ended), std::move(progressUpdated));
  LoadBundle(request, resource, variant);
  return request;
}

// Goes through LoadBundleRequest instead of straight to LoadResource, so that an archive already
// in memory is found first.
void AssetsService::LoadBundle(const std::shared_ptr<BundleRequest>& request, const std::string& resource,
                               const VariantName& variant) {
  const Target target = Find(resource, variant);
  LoadBundleRequest(request, *target.resource, *target.variant);
}

// Skips the in-memory lookup, which needs a variant's resourceName; a URL has none.
std::shared_ptr<BundleRequest> AssetsService::LoadTemporaryBundle(const std::string& url, std::uint32_t version,
                                                                  BundleCallback ended,
                                                                  BundleCallback progressUpdated) {
  auto request = std::make_shared<BundleRequest>();
  Subscribe(*request, std::move(ended), std::move(progressUpdated));
  LoadTemporaryResource(request, url, version);
  return request;
}

// An archive already in memory is shared with the new request and ends it at once, before paths or
// versions are examined. A variant with an empty resourceName cannot be looked up and goes
// directly to LoadResource.
void AssetsService::LoadBundleRequest(const std::shared_ptr<BundleRequest>& request, AssetsResource& resource,
                                      AssetsResourceVariant& variant) {
  if (!variant.resourceName.empty()) {
    if (auto loaded = engine::AssetArchive::FindLoaded(variant.resourceName)) {
      VLOG_INFO_FORMAT("Loading asset bundle \"{0}\" from memory...", variant.resourceName);
      request->Bundle = std::move(loaded);
      request->Finish(true);
      return;
    }
  }
  LoadResource(request, resource, variant);
}

// Tries the sources in a fixed order: packaged copy, copy at the earlier location, cached copy,
// download. Failures end the request through Finish(false), with Error and StatusCode set first so
// that Finished handlers can read them.
void AssetsService::LoadResource(const std::shared_ptr<AssetRequest>& request, AssetsResource& resource,
                                 AssetsResourceVariant& variant) {
  const std::string suffix = VariantSuffix(variant);
  const std::string cachePath = AssetCachePaths::GetVariantCachePath(resource, variant);
  // Checked before any source is chosen, so an unusable cache path ends the request even if a
  // packaged copy would have served.
  if (std::string problem = CachePathProblem(resource, variant, cachePath); !problem.empty()) {
    request->Error = std::move(problem);
    request->StatusCode = AssetsRequestStatusCode::BadWebRequest;
    request->Finish(false);
    return;
  }

  if (IsPackagedCopyUpToDate(variant)) {
    // Only a warning: with required version 3 and packaged version 5 the message is logged and the
    // packaged file is still loaded. Equal versions log nothing.
    if (variant.requiredVersion < variant.versionInStreamingAssets) {
      VLOG_WARNING_FORMAT(
          "Resource \"{0}\"{1} version in streaming assets is higher than required. It can cause unexpected error in "
          "future updates.",
          resource.identifier, suffix);
    }
    VLOG_INFO_FORMAT("Loading resource \"{0}\"{1} from streaming assets...", resource.identifier, suffix);
    LoadResourceFromFile(request, variant.streamingAssetsPath, TargetDirectory::StreamingAssets);
    return;
  }

  // After a move the cache test is skipped and control falls through to the load from cachePath at
  // the end, just as for a valid cached copy.
  if (IsEarlierCopyUpToDate(resource, variant)) {
    MoveFromEarlierLocation(resource, variant);
  } else if (!AssetCache::IsCachedCopyUpToDate(cachePath, variant.requiredVersion)) {
    // DownloadResource fills the same slot, so a download without loading also blocks this one.
    // The new request fails at once and does not wait for the running transfer.
    if (variant.DownloadRequest) {
      request->Error =
          "Another request is already downloading the resource variant. Check if any request is downloading the "
          "variant before starting the download. ";
      request->State = AssetRequestState::Idle;
      request->StatusCode = AssetsRequestStatusCode::AlreadyDownloading;
      request->Finish(false);
      return;
    }
    const std::string url = GetDownloadUrl(variant);
    VLOG_INFO_FORMAT("Downloading resource \"{0}\"{1} from remote server...", resource.identifier, suffix);
    // Set before the transfer starts, so that a call made meanwhile sees the variant as busy.
    variant.DownloadRequest = request;
    request->State = AssetRequestState::Downloading;
    auto download = AssetFileDownloadRequest::Create(url, cachePath, variant.requiredVersion, Node().timeout, false);
    request->FileDownloadRequest = download;
    // The callbacks carry this key and not the resource and variant references, so they do not
    // depend on those references staying valid until the transfer ends.
    const VariantKey key = KeyOf(resource, variant);
    std::weak_ptr<bool> alive = alive_;
    download->StartDownload([request](float progress) { request->SetProgress(progress); },
                            [this, alive, key, request, cachePath](const std::shared_ptr<IAssetFileDownloadRequest>&) {
                              if (alive.expired()) return;
                              // Cleared before loading, because a texture finishes inside
                              // LoadResourceFromFile and its Finished handlers would otherwise
                              // still find the variant registered as downloading.
                              ClearDownloadRequest(key, request);
                              if (request->IsDone) return;  // cancelled meanwhile
                              LoadResourceFromFile(request, cachePath, TargetDirectory::PersistentDataPath);
                            },
                            [this, alive, key, request](const std::shared_ptr<IAssetFileDownloadRequest>& failed) {
                              if (alive.expired()) return;
                              // The slot is released before Finish, so a Finished handler that
                              // retries is not turned away on account of this ended transfer.
                              ClearDownloadRequest(key, request);
                              if (request->IsDone) return;
                              request->Error = failed->Error();
                              request->StatusCode = failed->StatusCode();
                              request->State = AssetRequestState::Idle;
                              request->Finish(false);
                            });
    return;
  }

  VLOG_INFO_FORMAT("Loading resource \"{0}\"{1} from local cache...", resource.identifier, suffix);
  LoadResourceFromFile(request, cachePath, TargetDirectory::PersistentDataPath);
}

// Works like LoadResource but without a variant: there is no packaged copy, no earlier location
// and no slot to register in, so the AlreadyDownloading result does not arise here.
void AssetsService::LoadTemporaryResource(const std::shared_ptr<AssetRequest>& request, const std::string& url,
                                          std::uint32_t version) {
  bool upToDate = false;
  // A path without the flag is not enough; such a copy falls through to the download.
  if (const auto cached = FindTemporaryCopy(url, version, upToDate); cached && upToDate) {
    VLOG_INFO_FORMAT("Will load resource '{0}' from local cache under path '{1}'.", url, *cached);
    LoadResourceFromFile(request, *cached, TargetDirectory::PersistentDataPath);
    return;
  }
  const std::string path = AssetCachePaths::GetTemporaryCachePathForUrl(url);
  // An empty string means the path is accepted. Otherwise the request ends here and no transfer is
  // created.
  if (std::string problem = FileUtility::CheckRelativePath(path); !problem.empty()) {
    request->Error = "Assets: the resource '" + url + "' cannot be cached: " + problem;
    request->StatusCode = AssetsRequestStatusCode::BadWebRequest;
    request->Finish(false);
    return;
  }
  VLOG_INFO_FORMAT("Will download resource '{0}' from remote server.", url);
  request->State = AssetRequestState::Downloading;
  auto download = AssetFileDownloadRequest::Create(url, path, version, Node().timeout, true);
  request->FileDownloadRequest = download;
  std::weak_ptr<bool> alive = alive_;
  download->StartDownload([request](float progress) { request->SetProgress(progress); },
                          [this, alive, request, download](const std::shared_ptr<IAssetFileDownloadRequest>&) {
                            // A request finished during the transfer must not be loaded and
                            // finished a second time.
                            if (alive.expired() || request->IsDone) return;
                            // The file may have gained the extension of its Content-Type: load it where it landed.
                            LoadResourceFromFile(request, download->relativeSavePath(),
                                                 TargetDirectory::PersistentDataPath);
                          },
                          [alive, request](const std::shared_ptr<IAssetFileDownloadRequest>& failed) {
                            if (alive.expired() || request->IsDone) return;
                            request->Error = failed->Error();
                            request->StatusCode = failed->StatusCode();
                            request->State = AssetRequestState::Idle;
                            request->Finish(false);
                          });
}

// Chooses the loader by the request's dynamic type. Textures finish before this returns, while
// archives only start here and finish from a completion callback.
void AssetsService::LoadResourceFromFile(const std::shared_ptr<AssetRequest>& request, const std::string& path,
                                         TargetDirectory directory) {
  request->State = AssetRequestState::Loading;
  if (auto bundle = std::dynamic_pointer_cast<BundleRequest>(request)) {
    LoadBundleFromFile(bundle, path, directory);
    return;
  }
  if (auto texture = std::dynamic_pointer_cast<TextureRequest>(request)) {
    const auto bytes = FileUtility::ReadAllBytes(path, directory);
    // Use is recorded only for files that were actually read from the persistent folder; packaged
    // files are left out.
    if (bytes && directory == TargetDirectory::PersistentDataPath) FileUtility::RecordAccess(path, directory);
    // An unreadable file and undecodable bytes both leave a null texture, so they share one error
    // and one status.
    texture->LoadedTexture = bytes ? engine::ImageConversion::DecodeImage(*bytes, path) : nullptr;
    if (!texture->LoadedTexture) {
      texture->Error = "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.";
      texture->StatusCode = AssetsRequestStatusCode::ResourceLoadFailed;
    }
    // Success is not assigned here, only compared. The request must therefore arrive with that
    // status, since an older failure code would make even a decoded texture finish as failed.
    texture->Finish(texture->StatusCode == AssetsRequestStatusCode::Success);
    return;
  }
  // The state set at the top is put back before throwing, so the request does not stay marked as
  // Loading.
  request->State = AssetRequestState::Idle;
  throw std::invalid_argument(Format("Unsupported AssetRequest type: {0}.", TypeName(typeid(*request))));
}

// Starts an asynchronous archive load and ties it to the request through an ArchiveLoad entry. One
// callback forwards progress each frame and the other stores the result and finishes the request.
void AssetsService::LoadBundleFromFile(const std::shared_ptr<BundleRequest>& request, const std::string& path,
                                       TargetDirectory directory) {
  const auto file = FileUtility::FullPath(path, directory);
  if (file && directory == TargetDirectory::PersistentDataPath) FileUtility::RecordAccess(path, directory);
  auto entry = std::make_shared<ArchiveLoad>();
  entry->request = request;
  // If no full path can be formed, the path is passed as given, so the outcome still arrives
  // through OnCompleted.
  entry->load = engine::AssetArchive::LoadFromFileAsync(file ? *file : std::filesystem::path(path));
  // This list holds the lasting strong reference to the entry. The callbacks below hold weak ones,
  // because the entry owns the load and a strong capture in the load's own callback would form a
  // cycle.
  archiveLoads_.push_back(entry);

  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<ArchiveLoad> weakEntry = entry;
  Utility::EachFrame::Run([weakEntry] {
    const auto current = weakEntry.lock();
    // Returning false ends the polling once the load is done or its entry is gone; the final
    // result is left to OnCompleted.
    if (!current || current->load->isDone()) return false;
    current->request->SetProgress(current->load->progress());
    return true;
  });
  entry->load->OnCompleted([this, alive, weakEntry](const engine::AssetArchiveLoad& load) {
    // The lock also keeps the entry alive after it is erased from the list, so the request can
    // still be reached below.
    const auto current = weakEntry.lock();
    if (!current) return;
    // Only the list belongs to the service, so only the erase depends on it; the request is
    // finished even when the service has gone.
    if (!alive.expired()) {
      std::erase(archiveLoads_, current);
    }
    BundleRequest& bundle = *current->request;
    // An abandoned load ends as a failure whatever it produced: progress returns to 0 and the
    // archive is not handed out.
    if (current->abandoned) {
      bundle.SetProgress(0.0f);
      bundle.Bundle.reset();
      bundle.Error = "Assets: the framework shut down while the asset bundle \"" + load.file().string() +
                     "\" was loading; load it again once the framework has started.";
      bundle.StatusCode = AssetsRequestStatusCode::ResourceLoadFailed;
    } else {
      bundle.Bundle = load.archive();
      if (!bundle.Bundle) {
        bundle.Error = "Requested asset bundle cannot be loaded. Make sure it has not been loaded already.";
        bundle.StatusCode = AssetsRequestStatusCode::ResourceLoadFailed;
      }
    }
    // As with textures, the result follows from the status, so a request that arrived with Success
    // and met no error above finishes as successful.
    bundle.Finish(bundle.StatusCode == AssetsRequestStatusCode::Success);
  });
}

}  // namespace Velmora::Assets
