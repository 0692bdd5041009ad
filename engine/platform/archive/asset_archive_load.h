#pragma once
// One archive being loaded (AssetArchive::LoadFromFileAsync). Poll it each frame (isDone,
// progress) or register a completion callback; it reads a share of the file in every frame's
// main-thread dispatch. On failure or Abort nothing it read stays in memory. Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/archive/asset_archive.h"

namespace engine {

class ZipReader;

class AssetArchiveLoad : public std::enable_shared_from_this<AssetArchiveLoad> {
  struct Key {
    explicit Key() = default;
  };

 public:
  AssetArchiveLoad(Key, std::filesystem::path file, AssetArchiveLoadOptions options);
  ~AssetArchiveLoad();
  AssetArchiveLoad(const AssetArchiveLoad&) = delete;
  AssetArchiveLoad& operator=(const AssetArchiveLoad&) = delete;

  bool isDone() const { return done_; }
  // Share of the assets' bytes read, 0..1; exactly 1 once done, whatever the outcome.
  float progress() const { return progress_; }
  // The loaded (and registered) archive; null until done and after a failure.
  const std::shared_ptr<AssetArchive>& archive() const { return archive_; }
  // Empty unless the load failed; names the file and what is wrong with it.
  const std::string& error() const { return error_; }
  const std::filesystem::path& file() const { return file_; }

  // Ends a running load without a result ("aborted"); what was read is freed. Callbacks run
  // before Abort returns. Does nothing once done.
  void Abort();

  // Called once when the load ends; at once when it already has. A callback that throws is
  // logged and the rest still run.
  void OnCompleted(std::function<void(const AssetArchiveLoad&)> callback);

 private:
  friend class AssetArchive;

  static std::shared_ptr<AssetArchiveLoad> Start(std::filesystem::path file, AssetArchiveLoadOptions options);
  // Opens the file and reads the entry list and the manifest.
  bool Open();
  // Reads assets up to the frame's budget; true when every asset is read.
  bool ReadSome();
  void ScheduleNextStep();
  void Step();
  void Succeed();
  void Fail(std::string error);
  void Complete();
  void RunCallback(const std::function<void(const AssetArchiveLoad&)>& callback) const;

  std::filesystem::path file_;
  AssetArchiveLoadOptions options_;
  std::unique_ptr<ZipReader> zip_;
  std::string name_;
  // Indexes in the zip of the asset entries, in archive order.
  std::vector<std::size_t> pendingEntries_;
  std::size_t nextEntry_ = 0;
  std::vector<AssetArchive::Asset> assets_;
  std::uint64_t totalBytes_ = 0;
  std::uint64_t readBytes_ = 0;
  bool done_ = false;
  float progress_ = 0.0f;
  std::shared_ptr<AssetArchive> archive_;
  std::string error_;
  std::vector<std::function<void(const AssetArchiveLoad&)>> callbacks_;
};

}  // namespace engine
