/*
 * Builds relative cache paths from resource identifiers, server paths or URLs by text work alone,
 * without touching the disk. The same input gives the same path in every run, which is how a later
 * session finds what an earlier one stored.
 */
#include "framework/assets/asset_cache_paths.h"

#include <unicode/unistr.h>

#include <cstdlib>

namespace Velmora::Assets {

// An empty variant identifier adds no segment, so the path never ends in a stray slash.
std::string AssetCachePaths::GetVariantCachePath(const AssetsResource& resource, const AssetsResourceVariant& variant) {
  std::string path = std::string(AssetBundlesDirectory) + "/" + resource.identifier;
  if (!variant.identifier.empty()) path += "/" + variant.identifier;
  return path;
}

std::string AssetCachePaths::GetVariantEarlierCachePath(const AssetsResourceVariant& variant) {
  std::string_view relative = variant.serverRelativePath;
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  return std::string(AssetBundlesDirectory) + "/" + std::string(relative);
}

std::string AssetCachePaths::GetTemporaryCachePathForUrl(std::string_view url) {
  // The absolute value is taken in 64 bits: the hash of some texts is INT32_MIN, whose
  // absolute value does not fit in 32.
  const long long hash = std::llabs(static_cast<long long>(StringHash(url)));
  return std::string(TemporaryDirectory) + "/" + FileNameWithoutExtension(url) + "_" + std::to_string(hash);
}

std::int32_t AssetCachePaths::StringHash(std::string_view utf8) {
  const icu::UnicodeString units =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
  std::uint32_t h1 = 5381;
  std::uint32_t h2 = 5381;
  const std::int32_t length = units.length();
  // Even-indexed units feed h1, odd ones h2, each step being h * 33 ^ unit in wrapping unsigned
  // arithmetic. For "a", h1 becomes 177573 ^ 97 = 177604 and h2 stays 5381. Changing any step
  // renames every temporary file and orphans the stored ones.
  for (std::int32_t i = 0; i < length; i += 2) {
    h1 = ((h1 << 5) + h1) ^ static_cast<std::uint32_t>(units.charAt(i));
    if (i + 1 < length) h2 = ((h2 << 5) + h2) ^ static_cast<std::uint32_t>(units.charAt(i + 1));
  }
  return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

// A query is not cut off: "img/icon.png?v=1.2" gives "icon.png?v=1".
std::string AssetCachePaths::FileNameWithoutExtension(std::string_view url) {
  const auto slash = url.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace Velmora::Assets
