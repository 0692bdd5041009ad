#pragma once
// Streams a download into a part file beside its target and renames it over the target only
// when the whole body arrived, so readers never see a half-written file and a failed
// download leaves an existing target as it was. Nothing touches the disk before the first
// body byte (or the commit of an empty body): a request that fails early creates no folders.
// With a base directory, the target's folder must really lie inside it: a symbolic link on
// the way that leads elsewhere is refused before any folder is made or byte is written.
// Main thread only (it runs inside the HTTP system's dispatch).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class FileDownloadWriter {
 public:
  // The target path for relativePath inside baseDirectory, or an error text when the path is
  // empty, absolute, climbs out with "..", or names a folder.
  struct Target {
    std::filesystem::path path{};
    std::filesystem::path base{};
    std::string errorText{};
  };
  static Target Resolve(std::string_view relativePath, std::string_view baseDirectory);

  // An empty base checks nothing (the caller vouches for the path).
  explicit FileDownloadWriter(std::filesystem::path target, std::filesystem::path base = {});
  ~FileDownloadWriter();  // discards whatever was not committed
  FileDownloadWriter(const FileDownloadWriter&) = delete;
  FileDownloadWriter& operator=(const FileDownloadWriter&) = delete;

  // False after a write error; the error stays and later calls do nothing.
  bool Write(const char* data, std::size_t size);
  // Closes the part file and renames it over the target; on failure the part file is gone.
  bool Commit();
  // Closes and deletes the part file.
  void Discard();

  bool failed() const { return !errorText_.empty(); }
  const std::string& errorText() const { return errorText_; }
  bool diskFull() const { return diskFull_; }
  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& partPath() const { return partPath_; }

 private:
  bool Open();
  // Creates the part file as `name` relative to the open folder `folder` (or AT_FDCWD).
  bool OpenPart(int folder, const std::filesystem::path& name);
  bool Fail(std::string_view what, const std::filesystem::path& path, int systemError);
  bool Refuse(std::string text);
  // False (after Refuse) when `folder`, or its deepest existing ancestor, resolves outside
  // the base.
  bool StaysInsideBase(const std::filesystem::path& folder);

  std::filesystem::path target_;
  std::filesystem::path base_;
  std::filesystem::path partPath_;
  int fd_ = -1;
  bool created_ = false;
  bool committed_ = false;
  bool diskFull_ = false;
  std::string errorText_;
};

}  // namespace engine
