#pragma once
// The cache's file operations, on paths relative to the persistent data directory (see
// AssetCachePaths for the layout). A path that fails IO::FileUtility::CheckRelativePath is
// never cached: queries answer "absent", deletions do nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/asset_metadata.h"

namespace Velmora::Assets {

class AssetCache {
 public:
  // The metadata of the file stored under `path` (without its extension); none when the
  // metadata file is missing, empty or does not parse.
  static std::optional<AssetMetadata> ReadMetadata(std::string_view path);
  static bool WriteMetadata(std::string_view path, const AssetMetadata& metadata, std::string& error);

  // Both the file at `path` and its metadata exist (a configured resource's presence).
  static bool IsPresent(std::string_view path);
  // Present with fileVersion >= requiredVersion; a higher version logs the warning that
  // names `path`.
  static bool IsCachedCopyUpToDate(std::string_view path, std::uint32_t requiredVersion);

  struct TemporaryCopy {
    std::string path;  // with the recorded extension
    AssetMetadata metadata;
  };
  // The temporary file for the URL, found through its metadata; none without metadata.
  static std::optional<TemporaryCopy> FindTemporaryCopy(std::string_view url);

  // Deletes path + ".meta" if it exists, otherwise the metadata named after the path without
  // its extension, then the file; with removeEmptyDirectories, then the empty folders from
  // the path upwards to the top of the relative path, stopping at the first that cannot go.
  static void DeleteCachedFile(std::string_view path, bool removeEmptyDirectories);
  static void RemoveEmptyDirectoriesUpwards(std::string_view path);

  struct CachedFile {
    std::string path;  // the data file: metadata path without ".meta", plus the extension
    std::string metaPath;
  };
  // Every non-empty metadata file under the folder, sorted; unreadable metadata records no
  // extension.
  static std::vector<CachedFile> ListCachedFiles(std::string_view folder);
  // Files an interrupted download or metadata write left under the folder (staging, part
  // and temporary files).
  static std::vector<std::string> ListUnfinishedDownloads(std::string_view folder);
};

}  // namespace Velmora::Assets
