#pragma once
// Where the cache keeps files, relative to the persistent data directory, with '/' between
// folders:
//   configured resources  AssetBundles/<resource>[/<variant>]
//   their earlier place   AssetBundles/<serverRelativePath without leading '/'>
//   temporary resources   Temp/<name>_<hash>, name: the URL's last segment without its
//                         extension, hash: the URL's string hash as a positive decimal
//   metadata              <path>.meta; the data file is <path><fileExtension>
// These only compose names; a path made from outside data is checked with
// IO::FileUtility::CheckRelativePath before it touches the disk.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/assets/assets_resource.h"

namespace Velmora::Assets {

struct AssetCachePaths {
  static constexpr std::string_view AssetBundlesDirectory = "AssetBundles";
  static constexpr std::string_view TemporaryDirectory = "Temp";
  static constexpr std::string_view MetaExtension = ".meta";

  static std::string GetVariantCachePath(const AssetsResource& resource, const AssetsResourceVariant& variant);
  static std::string GetVariantEarlierCachePath(const AssetsResourceVariant& variant);
  // Without the extension the metadata may record.
  static std::string GetTemporaryCachePathForUrl(std::string_view url);
  static std::string MetaPath(std::string_view path) { return std::string(path) + std::string(MetaExtension); }

  // The classic non-randomised 32-bit string hash over the text's UTF-16 code units (as the
  // original platform's string hash), so cache names stay those of earlier builds.
  static std::int32_t StringHash(std::string_view utf8);
  // The last segment of the URL text, up to its last '.', as a path operation would give.
  static std::string FileNameWithoutExtension(std::string_view url);
};

}  // namespace Velmora::Assets
