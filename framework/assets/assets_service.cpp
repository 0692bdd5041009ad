/*
 * Starts and stops the assets service, finds configured resources and their variants, and answers
 * questions about the copies on disk. Initialize sets the node and then cleans the cache; name
 * lookups before it or after Deinitialize throw through Node. Calls by resource name go through
 * Find, which gives pointers into the node's lists, and those that touch the cache then take a
 * checked cache path. Work that outlasts a call can keep a VariantKey instead and have Resolve
 * look the variant up again. Temporary resources are found by URL, through their metadata.
 */
#include "framework/assets/assets_service.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "engine/platform/archive/asset_archive_load.h"
#include "framework/assets/asset_cache.h"
#include "framework/assets/asset_cache_paths.h"
#include "framework/assets/asset_file_download_request.h"
#include "framework/core/composite_format.h"
#include "framework/core/config_store.h"
#include "framework/core/io/file_utility.h"
#include "framework/core/log.h"

namespace Velmora::Assets {

using IO::FileUtility;
using Platform::TargetDirectory;

AssetsService::AssetsService() = default;

AssetsService::~AssetsService() {
  // Stops running downloads and archive loads when the owner did not deinitialise first.
  if (initialized_) Deinitialize();
}

void AssetsService::Initialize() {
  node_ = Config::ConfigStore::Get<AssetsConfigNode>();
  if (!node_) {
    VLOG_WARNING(
        "[Assets] No \"CoreAssets\" configuration node was found; the service runs with no configured resources and "
        "the default time-out and retention. Add CoreAssets.json to the configuration.");
    node_ = std::make_shared<AssetsConfigNode>();
  }
  // Default variants added before this call are dropped, so AddDefaultVariant belongs after
  // Initialize.
  defaultVariants_.clear();
  // Needs node_, which is set above. The flag is raised last, so an exception from the clean-up
  // leaves a service that was not yet initialised in that state.
  CleanCache();
  initialized_ = true;
}

void AssetsService::Deinitialize() {
  defaultVariants_.clear();
  if (node_) {
    for (AssetsResource& resource : node_->resources) {
      if (resource.HasVariants()) {
        for (AssetsResourceVariant& variant : resource.variants) {
          // Held here: the cancellation clears the variant's field.
          if (const std::shared_ptr<AssetRequest> request = variant.DownloadRequest) request->CancelDownload();
        }
      } else if (const std::shared_ptr<AssetRequest> request = resource.defaultVariant.DownloadRequest) {
        request->CancelDownload();
      }
    }
  }
  // The loop walks a copy, so archiveLoads_ may change while a load is being aborted. The mark is
  // set before Abort, so code that Abort triggers already finds the load abandoned.
  const auto loads = archiveLoads_;
  for (const auto& load : loads) {
    load->abandoned = true;
    load->load->Abort();
  }
  // Released after the cancellations, since the loop above walks its lists and Resolve needs it to
  // find a variant. From here on Resolve returns null and Node throws.
  node_.reset();
  initialized_ = false;
}

AssetsConfigNode& AssetsService::Node() const {
  if (!node_) {
    throw std::logic_error("AssetsService: the service is not initialised; start it through Velmora::Core::Initialize");
  }
  return *node_;
}

void AssetsService::AddDefaultVariant(const std::string& variant) { defaultVariants_.push_back(variant); }

AssetsResourceVariant& AssetsService::GetVariant(AssetsResource& resource) {
  if (!resource.HasVariants()) return resource.defaultVariant;
  // The order of the configuration decides, not the order of the preferences: with variants "hd",
  // "sd" and defaults "sd", "hd" the result is "hd".
  for (AssetsResourceVariant& variant : resource.variants) {
    for (const std::string& preferred : defaultVariants_) {
      if (variant.identifier == preferred) return variant;
    }
  }
  throw std::invalid_argument(Format(
      "Resource with identifier \"{0}\" contains at least one variant. None from default variants were found. Use "
      "GetVariant with variantName instead.",
      resource.identifier));
}

AssetsResourceVariant& AssetsService::GetVariant(AssetsResource& resource, const std::string& variant) {
  // Looks at the list alone, so a resource that has just a default variant throws for any name
  // given.
  for (AssetsResourceVariant& candidate : resource.variants) {
    if (candidate.identifier == variant) return candidate;
  }
  throw std::invalid_argument(
      Format("Variant with identifier \"{0}\" does not exist in \"{1}\" resource.", variant, resource.identifier));
}

const AssetsServerConfig& AssetsService::GetServer(const AssetsResourceVariant& variant) const {
  // A variant's own server takes precedence over the common one as soon as its url is not empty.
  if (!variant.customServerConfig.url.empty()) return variant.customServerConfig;
  return Node().serverConfig;
}

std::string AssetsService::GetDownloadUrl(const AssetsResourceVariant& variant) const {
  // Slashes are trimmed on both sides of the joint so that exactly one is put there: "base//" and
  // "/a/b" give "base/a/b". The views point into strings of the node or the variant, which stay
  // unchanged during this call.
  std::string_view base = GetServer(variant).url;
  if (base.empty()) throw std::invalid_argument("Server url cannot be empty.");
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  std::string_view relative = variant.serverRelativePath;
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  return std::string(base) + "/" + std::string(relative);
}

// Throws when the resource or variant is unknown. The pointers lead into the node's vectors, so
// use them at once; across an asynchronous step keep a VariantKey.
AssetsService::Target AssetsService::Find(const std::string& resource, const VariantName& variant) {
  AssetsResource& found = Node().FindResource(resource);
  return Target{&found, variant ? &GetVariant(found, *variant) : &GetVariant(found)};
}

AssetsService::VariantKey AssetsService::KeyOf(const AssetsResource& resource, const AssetsResourceVariant& variant) {
  if (!resource.HasVariants()) return VariantKey{resource.identifier, std::nullopt};
  return VariantKey{resource.identifier, variant.identifier};
}

// Unlike Find, this returns null instead of throwing, because a resource may have gone since the
// key was made. A key without a variant also fails once the resource has gained variants, as its
// default variant is then no longer the one in use.
AssetsResourceVariant* AssetsService::Resolve(const VariantKey& key) const {
  if (!node_) return nullptr;
  for (AssetsResource& resource : node_->resources) {
    if (resource.identifier != key.resource) continue;
    if (!key.variant) return resource.HasVariants() ? nullptr : &resource.defaultVariant;
    for (AssetsResourceVariant& variant : resource.variants) {
      if (variant.identifier == *key.variant) return &variant;
    }
    return nullptr;
  }
  return nullptr;
}

void AssetsService::ClearDownloadRequest(const VariantKey& key, const std::shared_ptr<AssetRequest>& request) {
  // The comparison protects a newer download: when an older request ends late, the variant may
  // already hold another one, which must stay.
  if (AssetsResourceVariant* variant = Resolve(key); variant != nullptr && variant->DownloadRequest == request) {
    variant->DownloadRequest.reset();
  }
}

std::string AssetsService::CachePathProblem(const AssetsResource& resource, const AssetsResourceVariant& variant,
                                            const std::string& cachePath) {
  // An empty answer means the path is accepted; otherwise the text is the reason, and it goes into
  // the message below.
  const std::string problem = FileUtility::CheckRelativePath(cachePath);
  if (problem.empty()) return {};
  const std::string shown = variant.identifier.empty() ? "" : Format(" variant \"{0}\"", variant.identifier);
  return Format(
      "Assets: resource \"{0}\"{1} cannot be cached: {2}. Use identifiers that are plain names inside the "
      "cache folder.",
      resource.identifier, shown, problem);
}

// For calls that read, delete or report a cached file: a path that fails the check throws before
// the disk is touched. CleanCache takes the unchecked path, since it just compares it with the
// files listed.
std::string AssetsService::CheckedCachePath(const AssetsResource& resource, const AssetsResourceVariant& variant) {
  std::string path = AssetCachePaths::GetVariantCachePath(resource, variant);
  if (std::string problem = CachePathProblem(resource, variant, path); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  return path;
}

bool AssetsService::IsDownloadingResource(const std::string& resource, const VariantName& variant) {
  return Find(resource, variant).variant->IsDownloading();
}

std::shared_ptr<AssetRequest> AssetsService::GetCurrentDownloadRequest(const std::string& resource,
                                                                       const VariantName& variant) {
  return Find(resource, variant).variant->DownloadRequest;
}

void AssetsService::CancelDownload(const std::string& resource, const VariantName& variant) {
  const Target target = Find(resource, variant);
  // This copy keeps the request alive while its cancellation clears the variant's field.
  const std::shared_ptr<AssetRequest> request = target.variant->DownloadRequest;
  if (!request) {
    if (variant) {
      VLOG_WARNING_FORMAT("There is no asset download request being active for the resource: {0} with variant {1}.",
                          resource, *variant);
    } else {
      VLOG_WARNING_FORMAT("There is no asset download request being active for the resource: {0}.", resource);
    }
    return;
  }
  // A request in another state is left alone silently; AssetRequest::CancelDownload would log a
  // warning for it.
  if (request->State == AssetRequestState::Downloading) request->CancelDownload();
}

bool AssetsService::IsPackagedCopyUpToDate(const AssetsResourceVariant& variant) const {
  // The comparisons come first, so the disk is asked only when the packaged version is high
  // enough: version 2 with 3 required is refused without a look at the files.
  return !variant.streamingAssetsPath.empty() && variant.versionInStreamingAssets >= variant.requiredVersion &&
         FileUtility::Exists(variant.streamingAssetsPath, TargetDirectory::StreamingAssets);
}

bool AssetsService::IsEarlierCopyUpToDate(const AssetsResource& resource, const AssetsResourceVariant& variant) const {
  // A path that is empty or made of slashes alone, such as "//", names no file, so there is no
  // earlier place to look at.
  if (variant.serverRelativePath.find_first_not_of('/') == std::string::npos) return false;  // none
  const std::string earlier = AssetCachePaths::GetVariantEarlierCachePath(variant);
  // A bad path is logged rather than thrown here, because the earlier place is just one more
  // source and the resource may still come from another.
  if (std::string problem = FileUtility::CheckRelativePath(earlier); !problem.empty()) {
    VLOG_WARNING_FORMAT("[Assets] The earlier cache place of resource \"{0}\" is not looked at: {1}",
                        resource.identifier, problem);
    return false;
  }
  return AssetCache::IsCachedCopyUpToDate(earlier, variant.requiredVersion);
}

// Both paths are taken as already checked: IsEarlierCopyUpToDate does this for the earlier one and
// CheckedCachePath for the new one. Failures are logged and not returned, so a caller has to look
// at the new place to learn whether the copy arrived.
void AssetsService::MoveFromEarlierLocation(const AssetsResource& resource, const AssetsResourceVariant& variant) {
  const std::string earlier = AssetCachePaths::GetVariantEarlierCachePath(variant);
  const std::string cachePath = AssetCachePaths::GetVariantCachePath(resource, variant);
  if (earlier == cachePath) return;
  const std::string shown = variant.identifier.empty() ? "" : Format(" variant \"{0}\"", variant.identifier);
  VLOG_INFO_FORMAT("Moving resource \"{0}\"{1} to the new path...", resource.identifier, shown);
  if (!AssetCache::IsPresent(earlier)) return;
  // Data first: a metadata file never vouches for a file that is not in place.
  if (const IO::FileOperationResult moved = FileUtility::Move(earlier, cachePath); !moved) {
    VLOG_ERROR_FORMAT("[Assets] Could not move resource \"{0}\"{1}: {2}", resource.identifier, shown, moved.error);
    return;
  }
  if (const IO::FileOperationResult moved =
          FileUtility::Move(AssetCachePaths::MetaPath(earlier), AssetCachePaths::MetaPath(cachePath));
      !moved) {
    VLOG_ERROR_FORMAT("[Assets] Could not move the metadata of resource \"{0}\"{1}: {2}", resource.identifier, shown,
                      moved.error);
    // Metadata already lying at the new place could describe another version than the data just
    // moved there. Once it is deleted, the file counts as not cached.
    FileUtility::Delete(AssetCachePaths::MetaPath(cachePath));
  }
}

bool AssetsService::IsResourceUpToDate(const std::string& resource, const VariantName& variant) {
  const Target target = Find(resource, variant);
  // Computed before the packaged copy is considered, so an unusable identifier throws even when
  // that copy would be enough.
  const std::string cachePath = CheckedCachePath(*target.resource, *target.variant);
  return IsPackagedCopyUpToDate(*target.variant) ||
         AssetCache::IsCachedCopyUpToDate(cachePath, target.variant->requiredVersion);
}

void AssetsService::DeleteCachedResource(const std::string& resource, const VariantName& variant) {
  const Target target = Find(resource, variant);
  AssetCache::DeleteCachedFile(CheckedCachePath(*target.resource, *target.variant), true);
}

std::string AssetsService::GetCachedResourcePath(const std::string& resource, const VariantName& variant) {
  const Target target = Find(resource, variant);
  const auto path = FileUtility::FullPath(CheckedCachePath(*target.resource, *target.variant));
  // An empty string means that no full path could be formed. A path returned does not tell that
  // the file exists, as this method does not ask.
  return path ? path->string() : std::string();
}

std::optional<std::string> AssetsService::FindTemporaryCopy(const std::string& url, std::uint32_t version,
                                                            bool& upToDate) const {
  // Reset first, so that the early return below reports false whatever the caller passed in.
  upToDate = false;
  const auto copy = AssetCache::FindTemporaryCopy(url);
  if (!copy || !FileUtility::Exists(copy->path)) return std::nullopt;
  // An outdated copy still has its path returned, so callers must read upToDate as well. A cached
  // version 5 with 3 required counts as up to date but logs the warning.
  upToDate = copy->metadata.fileVersion >= version;
  if (copy->metadata.fileVersion > version) {
    VLOG_WARNING_FORMAT(
        "Cached resource for URL '{0}' version is higher than required. It can cause unexpected error in future "
        "updates.",
        url);
  }
  return copy->path;
}

bool AssetsService::IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t version) {
  bool upToDate = false;
  // The path is not needed; upToDate stays false when there is no copy.
  FindTemporaryCopy(url, version, upToDate);
  return upToDate;
}

void AssetsService::DeleteTemporaryResource(const std::string& url) {
  const auto copy = AssetCache::FindTemporaryCopy(url);
  // The metadata leads to the path with its extension. Without it, the plain path made from the
  // URL is used, so remains whose metadata is gone or unreadable can still be deleted.
  AssetCache::DeleteCachedFile(copy ? copy->path : AssetCachePaths::GetTemporaryCachePathForUrl(url), true);
}

std::optional<std::string> AssetsService::GetCachedTemporaryResourcePath(const std::string& url) {
  const auto copy = AssetCache::FindTemporaryCopy(url);
  if (!copy) return std::nullopt;
  const auto path = FileUtility::FullPath(copy->path);
  if (!path) return std::nullopt;
  return path->string();
}

// Works in three passes: configured files that no resource claims, temporary files unused for too
// long, and remains of unfinished downloads.
void AssetsService::CleanCache() {
  const AssetsConfigNode& node = Node();
  // The cache paths to keep. For a resource with variants its default variant is left out, so a
  // file cached for it earlier is removed once variants are configured.
  std::set<std::string> defined;
  for (const AssetsResource& resource : node.resources) {
    if (resource.HasVariants()) {
      for (const AssetsResourceVariant& variant : resource.variants) {
        defined.insert(AssetCachePaths::GetVariantCachePath(resource, variant));
      }
    } else {
      defined.insert(AssetCachePaths::GetVariantCachePath(resource, resource.defaultVariant));
    }
  }
  for (const AssetCache::CachedFile& file : AssetCache::ListCachedFiles(AssetCachePaths::AssetBundlesDirectory)) {
    // A resource taken out of the configuration, or given another cache path, loses its old file
    // at the next initialisation.
    if (defined.contains(file.path)) continue;
    AssetCache::DeleteCachedFile(file.path, true);
    VLOG_INFO_FORMAT("Removed undefined assets resource from the cache: {0}", file.path);
  }

  // Taken once, so that all files are measured against the same moment.
  const Clock::time_point now = Clock::now();
  const auto retention = node.TemporaryResourcesRetentionTimeSpan();
  for (const AssetCache::CachedFile& file : AssetCache::ListCachedFiles(AssetCachePaths::TemporaryDirectory)) {
    // Metadata without its file: the metadata's own time decides.
    auto lastAccess = FileUtility::GetLastAccessTimeUtc(file.path);
    if (!lastAccess) lastAccess = FileUtility::GetLastAccessTimeUtc(file.metaPath);
    // A file with no readable time is kept, as its age is unknown. The limit itself still counts
    // as in use: with 7 days, a file last accessed exactly 168 hours ago stays and an older one
    // goes.
    if (!lastAccess || now - *lastAccess <= retention) continue;
    AssetCache::DeleteCachedFile(file.path, false);
    VLOG_INFO_FORMAT("Removed unused assets temporary file from the cache: {0}", file.path);
  }

  for (const std::string_view folder : {AssetCachePaths::AssetBundlesDirectory, AssetCachePaths::TemporaryDirectory}) {
    for (const std::string& leftover : AssetCache::ListUnfinishedDownloads(folder)) {
      // A transfer may still be running when the service is initialised again, and deleting its
      // staging file would take away the data it is writing.
      if (AssetFileDownloadRequest::IsStagingFileOfRunningDownload(leftover)) continue;
      FileUtility::Delete(leftover);
      VLOG_INFO_FORMAT("[Assets] Removed an unfinished download from the cache: {0}", leftover);
    }
  }
}

}  // namespace Velmora::Assets
