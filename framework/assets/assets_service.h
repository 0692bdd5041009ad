#pragma once
// The remote assets service (see IAssetsService). Configured resources live under
// "AssetBundles", temporary ones under "Temp", both in the persistent data directory; packaged
// copies are read from the packaged files (StreamingAssets). Initialising reads the
// "CoreAssets" node and cleans the cache; deinitialising cancels the running downloads and
// archive loads.
//
// Configured resources are stored under their fixed cache path without an extension, whatever
// their Content-Type: they are looked up, kept by the clean-up and loaded after a download by
// that path. Their metadata records the Content-Type and an empty extension. Only temporary
// resources, found through their metadata, get the extension of their Content-Type.
//
// A temporary file counts as accessed whenever the service serves it from the cache (loading
// it, or answering a download with the cached copy). Main thread only.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/assets/assets_config_node.h"
#include "framework/assets/i_assets_service.h"
#include "framework/core/i_service.h"
#include "framework/core/platform_application.h"

namespace engine {
class AssetArchiveLoad;
}

namespace Velmora::Assets {

class AssetsService final : public IAssetsService, public Initialization::IService {
 public:
  using Clock = std::chrono::system_clock;

  AssetsService();
  ~AssetsService() override;
  AssetsService(const AssetsService&) = delete;
  AssetsService& operator=(const AssetsService&) = delete;

  bool IsInitialized() const override { return initialized_; }
  void Initialize() override;
  void Deinitialize() override;

  void AddDefaultVariant(const std::string& variant) override;
  const std::vector<std::string>& GetDefaultVariants() const override { return defaultVariants_; }

  bool IsDownloadingResource(const std::string& resource, const VariantName& variant = std::nullopt) override;
  std::shared_ptr<AssetRequest> GetCurrentDownloadRequest(const std::string& resource,
                                                          const VariantName& variant = std::nullopt) override;
  void CancelDownload(const std::string& resource, const VariantName& variant = std::nullopt) override;

  bool IsResourceUpToDate(const std::string& resource, const VariantName& variant = std::nullopt) override;
  void DeleteCachedResource(const std::string& resource, const VariantName& variant = std::nullopt) override;
  void DownloadResource(const std::string& resource, const VariantName& variant = std::nullopt,
                        ProgressCallback progress = {}, DownloadCallback succeeded = {},
                        DownloadCallback failed = {}) override;
  std::string GetCachedResourcePath(const std::string& resource, const VariantName& variant = std::nullopt) override;

  void DownloadTemporaryResource(const std::string& url, std::uint32_t version, ProgressCallback progress,
                                 DownloadCallback succeeded, DownloadCallback failed) override;
  bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t version) override;
  void DeleteTemporaryResource(const std::string& url) override;
  std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) override;

  std::shared_ptr<TextureRequest> LoadTexture(const std::string& resource, const VariantName& variant = std::nullopt,
                                              TextureCallback ended = {},
                                              TextureCallback progressUpdated = {}) override;
  void LoadTexture(const std::shared_ptr<TextureRequest>& request, const std::string& resource,
                   const VariantName& variant = std::nullopt) override;
  std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t version,
                                                       TextureCallback ended = {},
                                                       TextureCallback progressUpdated = {}) override;

  std::shared_ptr<BundleRequest> LoadBundle(const std::string& resource, const VariantName& variant = std::nullopt,
                                            BundleCallback ended = {}, BundleCallback progressUpdated = {}) override;
  void LoadBundle(const std::shared_ptr<BundleRequest>& request, const std::string& resource,
                  const VariantName& variant = std::nullopt) override;
  std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t version,
                                                     BundleCallback ended = {},
                                                     BundleCallback progressUpdated = {}) override;

  // The node in use; null while not initialised.
  const std::shared_ptr<AssetsConfigNode>& ConfigNode() const { return node_; }

  // The default-variant rule and the lookup by identifier; both throw std::invalid_argument.
  AssetsResourceVariant& GetVariant(AssetsResource& resource);
  AssetsResourceVariant& GetVariant(AssetsResource& resource, const std::string& variant);
  const AssetsServerConfig& GetServer(const AssetsResourceVariant& variant) const;
  // Throws std::invalid_argument for an empty server URL.
  std::string GetDownloadUrl(const AssetsResourceVariant& variant) const;

 private:
  struct Target {
    AssetsResource* resource = nullptr;
    AssetsResourceVariant* variant = nullptr;
  };
  // A variant found again after an asynchronous step (the node's lists may have changed).
  struct VariantKey {
    std::string resource;
    std::optional<std::string> variant;  // none: the default variant of a resource without variants
  };
  struct ArchiveLoad {
    std::shared_ptr<engine::AssetArchiveLoad> load;
    std::shared_ptr<BundleRequest> request;
    bool abandoned = false;
  };

  AssetsConfigNode& Node() const;
  Target Find(const std::string& resource, const VariantName& variant);
  static VariantKey KeyOf(const AssetsResource& resource, const AssetsResourceVariant& variant);
  AssetsResourceVariant* Resolve(const VariantKey& key) const;
  void ClearDownloadRequest(const VariantKey& key, const std::shared_ptr<AssetRequest>& request);
  // Empty when the variant's cache path is safe; else why not.
  static std::string CachePathProblem(const AssetsResource& resource, const AssetsResourceVariant& variant,
                                      const std::string& cachePath);
  std::string CheckedCachePath(const AssetsResource& resource, const AssetsResourceVariant& variant);

  void CleanCache();
  bool IsPackagedCopyUpToDate(const AssetsResourceVariant& variant) const;
  bool IsEarlierCopyUpToDate(const AssetsResource& resource, const AssetsResourceVariant& variant) const;
  void MoveFromEarlierLocation(const AssetsResource& resource, const AssetsResourceVariant& variant);
  // The temporary copy's path (with its extension) when it has metadata and its file exists;
  // `upToDate` tells whether its version is enough.
  std::optional<std::string> FindTemporaryCopy(const std::string& url, std::uint32_t version, bool& upToDate) const;

  void LoadResource(const std::shared_ptr<AssetRequest>& request, AssetsResource& resource,
                    AssetsResourceVariant& variant);
  void LoadResourceFromFile(const std::shared_ptr<AssetRequest>& request, const std::string& path,
                            Platform::TargetDirectory directory);
  void LoadBundleFromFile(const std::shared_ptr<BundleRequest>& request, const std::string& path,
                          Platform::TargetDirectory directory);
  void LoadTemporaryResource(const std::shared_ptr<AssetRequest>& request, const std::string& url,
                             std::uint32_t version);
  void LoadBundleRequest(const std::shared_ptr<BundleRequest>& request, AssetsResource& resource,
                         AssetsResourceVariant& variant);

  bool initialized_ = false;
  std::shared_ptr<AssetsConfigNode> node_;
  std::vector<std::string> defaultVariants_;
  std::vector<std::shared_ptr<ArchiveLoad>> archiveLoads_;
  // Continuations of downloads and loads hold it weakly: they may outlive the service.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmora::Assets
