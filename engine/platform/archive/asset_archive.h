#pragma once
// A loaded asset archive (see asset_archive_format.h): every asset's bytes in memory, found by
// name. Archives are loaded with AssetArchive::LoadFromFileAsync and stay loaded, findable by
// their name, until Unload; two loaded archives never share a name. Held by shared_ptr: an
// unloaded archive a caller still holds answers no lookups. Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/archive/asset_archive_format.h"

namespace engine {

class AssetArchiveLoad;

struct AssetArchiveLoadOptions {
  // Bytes read per frame; a big archive loads over several frames instead of stalling one.
  std::size_t bytesPerFrame = 8 * 1024 * 1024;
  // The sum of the assets' declared sizes may not exceed this, so a hostile archive (a zip
  // bomb) cannot exhaust memory.
  std::uint64_t maxTotalBytes = 512ull * 1024 * 1024;
};

class AssetArchive {
  struct Key {
    explicit Key() = default;
  };

 public:
  struct Asset {
    std::string name;
    AssetKind kind = AssetKind::Binary;
    std::vector<std::uint8_t> bytes;
  };

  AssetArchive(Key, std::string name, std::filesystem::path source, std::vector<Asset> assets);
  AssetArchive(const AssetArchive&) = delete;
  AssetArchive& operator=(const AssetArchive&) = delete;

  // Starts reading the file; the load reports progress once per frame and ends with the
  // archive, or with null and an error text (missing or corrupt file, unsupported entries,
  // too big, or an archive of that name already loaded). Without a running engine loop the
  // whole file is read before this returns.
  static std::shared_ptr<AssetArchiveLoad> LoadFromFileAsync(std::filesystem::path file,
                                                             AssetArchiveLoadOptions options = {});
  // The same, to the end, now; null (and an error logged) on failure.
  static std::shared_ptr<AssetArchive> LoadFromFile(std::filesystem::path file, AssetArchiveLoadOptions options = {});

  // A loaded archive by its exact name, or null.
  static std::shared_ptr<AssetArchive> FindLoaded(std::string_view name);
  static std::vector<std::shared_ptr<AssetArchive>> GetAllLoaded();
  static void UnloadAll();

  const std::string& name() const { return name_; }
  const std::filesystem::path& sourcePath() const { return source_; }
  bool isLoaded() const { return loaded_; }

  bool Contains(std::string_view assetName) const { return Find(assetName) != nullptr; }
  // In archive order; empty once unloaded.
  std::vector<std::string> GetAllAssetNames() const;
  // Null when the archive has no such asset (or is unloaded). Valid until Unload.
  const Asset* Find(std::string_view assetName) const;
  std::optional<std::vector<std::uint8_t>> LoadAssetBytes(std::string_view assetName) const;
  std::optional<std::string> LoadAssetText(std::string_view assetName) const;
  // Bytes held in memory.
  std::size_t byteSize() const;

  // Frees the assets and forgets the archive among the loaded ones.
  void Unload();

 private:
  friend class AssetArchiveLoad;

  static std::shared_ptr<AssetArchive> Create(std::string name, std::filesystem::path source,
                                              std::vector<Asset> assets);
  // False when an archive of that name is loaded already.
  static bool Register(const std::shared_ptr<AssetArchive>& archive);

  std::string name_;
  std::filesystem::path source_;
  std::vector<Asset> assets_;
  // Lower-case path, and lower-case path without extension, to the first asset of that name.
  std::unordered_map<std::string, std::size_t> byPath_;
  std::unordered_map<std::string, std::size_t> byStem_;
  bool loaded_ = true;
};

}  // namespace engine
