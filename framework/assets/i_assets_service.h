#pragma once
// The remote assets service: files downloaded by URL into the on-device cache with metadata,
// versions and clean-up, loaded as textures or asset archives.
//
// A resource is named by its identifier in the "CoreAssets" node; `variant` names one of its
// variants, and without it the variant is chosen by the default-variant rule. Unknown
// resources or variants, an empty server URL, and (for the synchronous calls) a resource
// whose cache path would leave the cache folder are argument errors (std::invalid_argument);
// failures of downloads and loads end their request instead. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/assets/bundle_request.h"
#include "framework/assets/i_asset_file_download_request.h"
#include "framework/assets/texture_request.h"
#include "framework/core/service_attributes.h"

namespace Velmora::Assets {

class IAssetsService {
 public:
  using VariantName = std::optional<std::string>;
  using ProgressCallback = IAssetFileDownloadRequest::ProgressCallback;
  using DownloadCallback = IAssetFileDownloadRequest::Callback;
  using TextureCallback = std::function<void(TextureRequest& request)>;
  using BundleCallback = std::function<void(BundleRequest& request)>;

  virtual ~IAssetsService() = default;

  virtual void AddDefaultVariant(const std::string& variant) = 0;
  virtual const std::vector<std::string>& GetDefaultVariants() const = 0;

  virtual bool IsDownloadingResource(const std::string& resource, const VariantName& variant = std::nullopt) = 0;
  virtual std::shared_ptr<AssetRequest> GetCurrentDownloadRequest(const std::string& resource,
                                                                  const VariantName& variant = std::nullopt) = 0;
  virtual void CancelDownload(const std::string& resource, const VariantName& variant = std::nullopt) = 0;

  virtual bool IsResourceUpToDate(const std::string& resource, const VariantName& variant = std::nullopt) = 0;
  virtual void DeleteCachedResource(const std::string& resource, const VariantName& variant = std::nullopt) = 0;
  virtual void DownloadResource(const std::string& resource, const VariantName& variant = std::nullopt,
                                ProgressCallback progress = {}, DownloadCallback succeeded = {},
                                DownloadCallback failed = {}) = 0;
  // The full path of the variant's cache file.
  virtual std::string GetCachedResourcePath(const std::string& resource, const VariantName& variant = std::nullopt) = 0;

  virtual void DownloadTemporaryResource(const std::string& url, std::uint32_t version, ProgressCallback progress,
                                         DownloadCallback succeeded, DownloadCallback failed) = 0;
  virtual bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t version) = 0;
  virtual void DeleteTemporaryResource(const std::string& url) = 0;
  // The full path of the cached file; none when it has no metadata.
  virtual std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) = 0;

  virtual std::shared_ptr<TextureRequest> LoadTexture(const std::string& resource,
                                                      const VariantName& variant = std::nullopt,
                                                      TextureCallback ended = {},
                                                      TextureCallback progressUpdated = {}) = 0;
  virtual void LoadTexture(const std::shared_ptr<TextureRequest>& request, const std::string& resource,
                           const VariantName& variant = std::nullopt) = 0;
  virtual std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t version,
                                                               TextureCallback ended = {},
                                                               TextureCallback progressUpdated = {}) = 0;

  virtual std::shared_ptr<BundleRequest> LoadBundle(const std::string& resource,
                                                    const VariantName& variant = std::nullopt,
                                                    BundleCallback ended = {}, BundleCallback progressUpdated = {}) = 0;
  virtual void LoadBundle(const std::shared_ptr<BundleRequest>& request, const std::string& resource,
                          const VariantName& variant = std::nullopt) = 0;
  virtual std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t version,
                                                             BundleCallback ended = {},
                                                             BundleCallback progressUpdated = {}) = 0;

  // Older names of IsResourceUpToDate, DeleteCachedResource and DownloadResource.
  bool IsBundleUpToDate(const std::string& resource, const VariantName& variant = std::nullopt) {
    return IsResourceUpToDate(resource, variant);
  }
  void DeleteCachedBundle(const std::string& resource, const VariantName& variant = std::nullopt) {
    DeleteCachedResource(resource, variant);
  }
  void DownloadBundle(const std::string& resource, const VariantName& variant = std::nullopt,
                      ProgressCallback progress = {}, DownloadCallback succeeded = {}, DownloadCallback failed = {}) {
    DownloadResource(resource, variant, std::move(progress), std::move(succeeded), std::move(failed));
  }
};

}  // namespace Velmora::Assets

template <>
struct Velmora::Initialization::ServiceIdentifyingType<Velmora::Assets::IAssetsService> : std::true_type {};
