#pragma once
// File operations relative to a base folder among the application's cached paths: the
// persistent data directory (the default) or the packaged files (StreamingAssets). Paths use
// '/' between folders.
//
// Every relative path is checked before it touches the disk (CheckRelativePath): an empty,
// absolute or climbing ("..") path, one with a NUL or a backslash (another platform's folder
// separator), an empty or "." part, a part longer than MaxNameBytes or a path longer than
// MaxPathBytes never reaches the file system; queries answer "absent" and changes fail.
//
// Last access: a file's last access time is the later of its access and modification times.
// Users of a file call RecordAccess, which sets the access time explicitly, so it is kept on
// noatime and relatime mounts too (those options only stop the kernel's own updates); on a
// file system that keeps no access time at all the modification time (when the file was
// written) stands in. Reads here are plain reads and record nothing.
//
// Errors of changes come back as FileOperationResult; nothing here throws or logs.
// Safe from any thread, as the operations on different files are.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/io/file_operation_result.h"
#include "framework/core/platform_application.h"

namespace Velmora::IO {

using Platform::TargetDirectory;

class FileUtility {
 public:
  using Clock = std::chrono::system_clock;

  // Room is left below the usual 255-byte file-name limit for the suffixes a cache and a
  // download add to a name (".meta", an extension, part-file suffixes).
  static constexpr std::size_t MaxNameBytes = 180;
  static constexpr std::size_t MaxPathBytes = 1024;

  // Empty when the path is safe to use inside a base folder; else why not, naming the path.
  static std::string CheckRelativePath(std::string_view relativePath);

  // The cached application path for the base (empty when it is not known yet).
  static std::string BaseDirectory(TargetDirectory directory);
  // The full path, or none when the relative path is unsafe or the base is not known.
  static std::optional<std::filesystem::path> FullPath(std::string_view relativePath,
                                                       TargetDirectory directory = TargetDirectory::PersistentDataPath);

  static bool Exists(std::string_view relativePath, TargetDirectory directory = TargetDirectory::PersistentDataPath);
  static bool DirectoryExists(std::string_view relativePath,
                              TargetDirectory directory = TargetDirectory::PersistentDataPath);

  static std::optional<std::string> ReadAllText(std::string_view relativePath,
                                                TargetDirectory directory = TargetDirectory::PersistentDataPath);
  static std::optional<std::vector<std::uint8_t>> ReadAllBytes(
      std::string_view relativePath, TargetDirectory directory = TargetDirectory::PersistentDataPath);

  // Replaces the file in one step (a temporary file renamed over it): readers see the old or
  // the new text, never a part. Missing folders are created.
  static FileOperationResult WriteAllText(std::string_view relativePath, std::string_view text,
                                          TargetDirectory directory = TargetDirectory::PersistentDataPath);
  // Writes a file that must not exist yet (a private staging name); on failure nothing of it
  // is left. Missing folders are created.
  static FileOperationResult CreateFile(std::string_view relativePath, std::string_view text,
                                        TargetDirectory directory = TargetDirectory::PersistentDataPath);
  // Moves a file, replacing the destination; missing folders are created.
  static FileOperationResult Move(std::string_view fromRelativePath, std::string_view toRelativePath,
                                  TargetDirectory directory = TargetDirectory::PersistentDataPath);
  // A missing file is not an error.
  static FileOperationResult Delete(std::string_view relativePath,
                                    TargetDirectory directory = TargetDirectory::PersistentDataPath);

  enum class DirectoryRemoval { Removed, NotEmpty, Missing, Denied };
  static DirectoryRemoval DeleteDirectoryIfEmpty(std::string_view relativePath,
                                                 TargetDirectory directory = TargetDirectory::PersistentDataPath);

  // Files under the folder, at any depth, whose name matches the pattern ('*' any run of
  // characters, '?' one character), as paths relative to the base, sorted. Symbolic links
  // are not followed. Empty when the folder is missing.
  static std::vector<std::string> EnumerateFiles(std::string_view relativeFolder, std::string_view pattern,
                                                 TargetDirectory directory = TargetDirectory::PersistentDataPath);

  static std::optional<Clock::time_point> GetLastAccessTimeUtc(
      std::string_view relativePath, TargetDirectory directory = TargetDirectory::PersistentDataPath);
  // Sets the access time and leaves the modification time as it is.
  static FileOperationResult SetLastAccessTimeUtc(std::string_view relativePath, Clock::time_point time,
                                                  TargetDirectory directory = TargetDirectory::PersistentDataPath);
  static FileOperationResult RecordAccess(std::string_view relativePath,
                                          TargetDirectory directory = TargetDirectory::PersistentDataPath);
};

}  // namespace Velmora::IO
