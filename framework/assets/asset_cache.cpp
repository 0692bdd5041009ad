/*
 * Treats a resource as cached by pairing its data file with a metadata file beside it, and removes
 * such pairs again. Version and URL lookups go through ReadMetadata, so missing, empty or
 * unparsable metadata means no usable copy, even if the data is there. Nothing is remembered
 * between calls: the disk is the only record, so a query sees what the last write or deletion
 * left.
 */
#include "framework/assets/asset_cache.h"

#include "framework/assets/asset_cache_paths.h"
#include "framework/core/io/file_utility.h"
#include "framework/core/log.h"

namespace Velmora::Assets {
namespace {

using IO::FileUtility;

// A dot counts only after the last slash: "Temp/icon_42.png" gives "Temp/icon_42", while
// "v1.2/icon" stays whole because its dot belongs to the folder.
std::string WithoutExtension(std::string_view path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
  return std::string(path.substr(0, dot));
}

std::string ParentOf(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

}  // namespace

std::optional<AssetMetadata> AssetCache::ReadMetadata(std::string_view path) {
  const auto text = FileUtility::ReadAllText(AssetCachePaths::MetaPath(path));
  if (!text || text->empty()) return std::nullopt;
  return AssetMetadata::Parse(*text);
}

bool AssetCache::WriteMetadata(std::string_view path, const AssetMetadata& metadata, std::string& error) {
  const IO::FileOperationResult written = FileUtility::WriteAllText(AssetCachePaths::MetaPath(path), metadata.ToJson());
  if (!written) error = written.error;
  return written.ok;
}

bool AssetCache::IsPresent(std::string_view path) {
  return FileUtility::Exists(path) && FileUtility::Exists(AssetCachePaths::MetaPath(path));
}

// With requiredVersion 5, a recorded 4 is refused and 5 or 6 is accepted, 6 with the warning.
bool AssetCache::IsCachedCopyUpToDate(std::string_view path, std::uint32_t requiredVersion) {
  if (!IsPresent(path)) return false;
  const auto metadata = ReadMetadata(path);
  if (!metadata || metadata->fileVersion < requiredVersion) return false;
  if (metadata->fileVersion > requiredVersion) {
    VLOG_WARNING_FORMAT(
        "Cached resource '{0}' version is higher than required. It can cause unexpected error in future updates.",
        path);
  }
  return true;
}

std::optional<AssetCache::TemporaryCopy> AssetCache::FindTemporaryCopy(std::string_view url) {
  const std::string path = AssetCachePaths::GetTemporaryCachePathForUrl(url);
  if (!FileUtility::CheckRelativePath(path).empty()) return std::nullopt;
  auto metadata = ReadMetadata(path);
  if (!metadata) return std::nullopt;
  // Braced initialisers are evaluated left to right, so the extension is read before the metadata
  // is moved away.
  return TemporaryCopy{path + metadata->fileExtension, std::move(*metadata)};
}

void AssetCache::DeleteCachedFile(std::string_view path, bool removeEmptyDirectories) {
  if (!FileUtility::CheckRelativePath(path).empty()) return;
  const std::string meta = AssetCachePaths::MetaPath(path);
  // Metadata goes before data: if the deletion stops halfway, the file left behind has no metadata
  // and IsPresent refuses it.
  if (FileUtility::Exists(meta)) {
    FileUtility::Delete(meta);
  } else {
    // A temporary file "Temp/icon_42.png" keeps its metadata in "Temp/icon_42.meta", without the
    // extension.
    FileUtility::Delete(AssetCachePaths::MetaPath(WithoutExtension(path)));
  }
  FileUtility::Delete(path);
  if (removeEmptyDirectories) RemoveEmptyDirectoriesUpwards(path);
}

void AssetCache::RemoveEmptyDirectoriesUpwards(std::string_view path) {
  // The path itself counts only if it is a folder; then each parent up to the top folder.
  std::string current = FileUtility::DirectoryExists(path) ? std::string(path) : ParentOf(path);
  while (!current.empty()) {
    // A folder that stays keeps its parents non-empty too, so the climb can stop. Otherwise "a/b"
    // is followed by "a", then by the empty text that ends the loop.
    if (FileUtility::DeleteDirectoryIfEmpty(current) != FileUtility::DirectoryRemoval::Removed) return;
    current = ParentOf(current);
  }
}

std::vector<AssetCache::CachedFile> AssetCache::ListCachedFiles(std::string_view folder) {
  std::vector<CachedFile> files;
  const std::size_t suffix = AssetCachePaths::MetaExtension.size();
  for (std::string& meta : FileUtility::EnumerateFiles(folder, "*.meta")) {
    const auto text = FileUtility::ReadAllText(meta);
    if (!text || text->empty()) continue;
    const auto metadata = AssetMetadata::Parse(*text);
    // "Temp/icon_42.meta" loses its last 5 characters, then gains the recorded extension, for
    // example ".png".
    std::string path = meta.substr(0, meta.size() - suffix);
    if (metadata) path += metadata->fileExtension;
    files.push_back(CachedFile{std::move(path), std::move(meta)});
  }
  return files;
}

std::vector<std::string> AssetCache::ListUnfinishedDownloads(std::string_view folder) {
  std::vector<std::string> files;
  for (std::string& file : FileUtility::EnumerateFiles(folder, "*")) {
    const bool staged = file.ends_with(".download");
    // ".part" alone is not enough, since a cached file may have that ending. Files of running
    // downloads are listed too; AssetFileDownloadRequest::IsStagingFileOfRunningDownload tells
    // them apart.
    const bool part = file.ends_with(".part") && file.find(".download.") != std::string::npos;
    if (staged || part || file.ends_with(".tmp")) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace Velmora::Assets
