#pragma once
// Builds an asset archive (see asset_archive_format.h) from a folder: every regular file under
// it becomes an asset named by its path relative to the folder, in sorted order, with the
// manifest in front. Pictures and videos are stored (they are compressed already), the rest
// deflated. Entry times are fixed, so the same folder always gives the same bytes. Symbolic
// links are left out: an archive holds what is in the folder, not what it points to.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct AssetArchiveBuildResult {
  bool ok = false;
  std::string error{};
  std::string name{};
  std::vector<std::string> assetNames{};
  // Symbolic links found and left out, relative to the folder.
  std::vector<std::string> skipped{};
};

class AssetArchiveWriter {
 public:
  // An empty name means the output's file name without extension. The output is replaced
  // only when the whole archive was written.
  static AssetArchiveBuildResult BuildFromFolder(const std::filesystem::path& folder,
                                                 const std::filesystem::path& output, std::string name = {});
};

}  // namespace engine
