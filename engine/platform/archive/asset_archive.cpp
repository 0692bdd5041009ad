/*
 * Keeps the assets of loaded archives in memory, together with a process-wide registry of archives
 * by name. The constructor builds two lower-case indexes over the asset list; Find consults them,
 * and the byte and text loaders return copies of what it finds. Reading files is left to
 * AssetArchiveLoad, which makes an archive with Create and publishes it with Register. Unload
 * takes the archive out of the registry and empties its list and indexes. The registry has no lock
 * of its own.
 */
#include "engine/platform/archive/asset_archive.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/debug.h"
#include "engine/platform/archive/asset_archive_load.h"

namespace engine {
namespace {

// Only ASCII letters change; the bytes of other UTF-8 characters pass through as they are.
std::string Lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string WithoutExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/readme" comes back whole, while
  // "ui/logo.png" becomes "ui/logo".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// Ordered by name so that GetAllLoaded is the same on every run.
std::map<std::string, std::shared_ptr<AssetArchive>, std::less<>>& Loaded() {
  static std::map<std::string, std::shared_ptr<AssetArchive>, std::less<>> loaded;
  return loaded;
}

}  // namespace

AssetArchive::AssetArchive(Key, std::string name, std::filesystem::path source, std::vector<Asset> assets)
    : name_(std::move(name)), source_(std::move(source)), assets_(std::move(assets)) {
  for (std::size_t i = 0; i < assets_.size(); ++i) {
    const std::string lower = Lowercase(assets_[i].name);
    // emplace leaves an existing key alone, so the first asset wins: with "a.png" before "a.txt",
    // the stem "a" leads to "a.png". The indexes hold positions, so assets_ must not be reordered
    // afterwards.
    byPath_.emplace(lower, i);
    byStem_.emplace(WithoutExtension(lower), i);
  }
}

std::shared_ptr<AssetArchive> AssetArchive::Create(std::string name, std::filesystem::path source,
                                                   std::vector<Asset> assets) {
  // make_shared needs a public constructor; the private Key type keeps code outside the class and
  // its friend from calling it.
  return std::make_shared<AssetArchive>(Key{}, std::move(name), std::move(source), std::move(assets));
}

bool AssetArchive::Register(const std::shared_ptr<AssetArchive>& archive) {
  // A taken name is left untouched and reported as false, so test and insertion are one step.
  return Loaded().emplace(archive->name_, archive).second;
}

std::shared_ptr<AssetArchiveLoad> AssetArchive::LoadFromFileAsync(std::filesystem::path file,
                                                                  AssetArchiveLoadOptions options) {
  return AssetArchiveLoad::Start(std::move(file), options);
}

std::shared_ptr<AssetArchive> AssetArchive::LoadFromFile(std::filesystem::path file, AssetArchiveLoadOptions options) {
  options.bytesPerFrame = 0;  // no budget: read to the end in the call
  std::shared_ptr<AssetArchiveLoad> load = AssetArchiveLoad::Start(std::move(file), options);
  // Without a budget the load has ended by now, so this is the archive, or null after a failure.
  return load->archive();
}

std::shared_ptr<AssetArchive> AssetArchive::FindLoaded(std::string_view name) {
  auto& loaded = Loaded();
  const auto it = loaded.find(name);
  return it == loaded.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<AssetArchive>> AssetArchive::GetAllLoaded() {
  std::vector<std::shared_ptr<AssetArchive>> all;
  for (const auto& [name, archive] : Loaded()) all.push_back(archive);
  return all;
}

void AssetArchive::UnloadAll() {
  // Loops over a copied list, because Unload erases from the registry and would invalidate an
  // iterator into it.
  for (const auto& archive : GetAllLoaded()) archive->Unload();
}

std::vector<std::string> AssetArchive::GetAllAssetNames() const {
  std::vector<std::string> names;
  names.reserve(assets_.size());
  for (const Asset& asset : assets_) names.push_back(asset.name);
  return names;
}

const AssetArchive::Asset* AssetArchive::Find(std::string_view assetName) const {
  const std::string lower = Lowercase(assetName);
  // Full names go first: "logo" prefers an asset stored as just "logo" to the stem of "logo.png".
  if (const auto it = byPath_.find(lower); it != byPath_.end()) return &assets_[it->second];
  if (const auto it = byStem_.find(lower); it != byStem_.end()) return &assets_[it->second];
  return nullptr;
}

std::optional<std::vector<std::uint8_t>> AssetArchive::LoadAssetBytes(std::string_view assetName) const {
  const Asset* asset = Find(assetName);
  if (asset == nullptr) return std::nullopt;
  return asset->bytes;
}

std::optional<std::string> AssetArchive::LoadAssetText(std::string_view assetName) const {
  const Asset* asset = Find(assetName);
  if (asset == nullptr) return std::nullopt;
  std::string_view text(reinterpret_cast<const char*>(asset->bytes.data()), asset->bytes.size());
  // Editors on Windows start UTF-8 files with a byte order mark; it is not part of the text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return std::string(text);
}

std::size_t AssetArchive::byteSize() const {
  std::size_t total = 0;
  for (const Asset& asset : assets_) total += asset.bytes.size();
  return total;
}

void AssetArchive::Unload() {
  if (!loaded_) return;
  loaded_ = false;
  // The registry may hold the last reference; keep this alive until the end of the call.
  std::shared_ptr<AssetArchive> keep;
  auto& loaded = Loaded();
  // An archive that was never registered may share its name with one that is; comparing pointers
  // keeps the other one registered.
  if (const auto it = loaded.find(name_); it != loaded.end() && it->second.get() == this) {
    keep = std::move(it->second);
    loaded.erase(it);
  }
  assets_.clear();
  // clear alone keeps the capacity, which would hold on to memory while a caller still has the
  // unloaded archive.
  assets_.shrink_to_fit();
  byPath_.clear();
  byStem_.clear();
}

}  // namespace engine
