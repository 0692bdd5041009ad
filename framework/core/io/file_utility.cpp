/*
 * Reads, writes, moves, lists and dates files below one of the application's base folders. The
 * file methods turn a relative path into a full one through FullPath, which needs
 * CheckRelativePath to find no problem and BaseDirectory to know the folder. Without a full path,
 * queries give an empty answer and changes that return a FileOperationResult take the reason from
 * Refused. Failed system calls are reported through SystemFailure. The one piece of shared state
 * is an atomic counter that keeps temporary names apart.
 */
#include "framework/core/io/file_utility.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Velmora::IO {
namespace {

namespace fs = std::filesystem;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Takes the errno value as a parameter because later calls can overwrite errno. A full disk and an
// exhausted quota (ENOSPC, EDQUOT) both set diskFull, as freeing space helps with either.
FileOperationResult SystemFailure(std::string_view what, const fs::path& path, int error) {
  return FileOperationResult::Failure(
      "FileUtility: " + std::string(what) + " " + Quoted(path.string()) + ": " + std::strerror(error),
      error == ENOSPC || error == EDQUOT);
}

// For use after FullPath gave none. That has two causes it does not tell apart, so the path is
// checked again; if nothing is wrong with it, the base folder is the unknown part.
FileOperationResult Refused(std::string_view relativePath, TargetDirectory directory) {
  std::string problem = FileUtility::CheckRelativePath(relativePath);
  if (problem.empty()) {
    problem = "FileUtility: the base folder " + std::to_string(static_cast<int>(directory)) +
              " is not known; call Velmora::Platform::Application::CacheRuntimeValues at start-up";
  }
  return FileOperationResult::Failure(std::move(problem));
}

FileOperationResult CreateParents(const fs::path& file) {
  std::error_code error;
  // Folders that already exist are no error here. For a file directly in the base folder the
  // parent is the base itself, so that is created too when missing.
  fs::create_directories(file.parent_path(), error);
  if (error) return SystemFailure("cannot create the folder", file.parent_path(), error.value());
  return FileOperationResult::Success();
}

FileUtility::Clock::time_point FromTimespec(const timespec& time) {
  const auto since = std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
  // The clock may tick more coarsely than nanoseconds; the cast then drops the rest, so
  // 1.000000999 s becomes 1.000000 s on a microsecond clock.
  return FileUtility::Clock::time_point(std::chrono::duration_cast<FileUtility::Clock::duration>(since));
}

timespec ToTimespec(FileUtility::Clock::time_point time) {
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch());
  // Rounding down keeps tv_nsec within 0 to 999,999,999 for times before 1970 too: -0.5 s becomes
  // -1 s plus 500,000,000 ns, where truncation would give 0 s and a negative tv_nsec, which is not
  // valid.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
  timespec result{};
  result.tv_sec = static_cast<time_t>(seconds.count());
  result.tv_nsec = static_cast<long>((since - seconds).count());
  return result;
}

// Creates the file (it must not exist yet) and writes all of the text; on failure nothing of
// it is left.
FileOperationResult WriteNew(const fs::path& path, std::string_view text) {
  // O_EXCL makes the call fail if the name exists, so the cleanup below removes a file made here
  // and not one that was there before.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return SystemFailure("cannot create", path, errno);
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // write may take fewer bytes than asked: with 10 left and 4 written, the loop goes on with the
    // remaining 6. EINTR means nothing was written, so the same bytes are tried again.
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      // Saved first, since close and unlink can change errno.
      const int error = errno;
      ::close(fd);
      ::unlink(path.c_str());
      return SystemFailure("cannot write", path, error);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  // close reports delayed write errors (quota, network file systems).
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    return SystemFailure("cannot finish writing", path, error);
  }
  return FileOperationResult::Success();
}

// An empty file gives an empty container, not nullopt, so callers can tell it from a file that
// cannot be opened.
template <typename Container>
std::optional<Container> ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  Container content{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) return std::nullopt;
  return content;
}

}  // namespace

// Judges the text alone, so the file need not exist, and returns the first problem found. The test
// for an empty path has to stay ahead of front(), which needs at least one character.
std::string FileUtility::CheckRelativePath(std::string_view relativePath) {
  // The quoted path is cut to 120 bytes so that a huge one does not fill the message.
  const std::string shown =
      Quoted(std::string(relativePath.substr(0, std::min<std::size_t>(relativePath.size(), 120))) +
             (relativePath.size() > 120 ? "..." : ""));
  auto refuse = [&](std::string_view why) { return "FileUtility: the path " + shown + " " + std::string(why); };
  if (relativePath.empty()) return refuse("is empty; give a file path inside the base folder");
  if (relativePath.find('\0') != std::string_view::npos) return refuse("contains a NUL character");
  if (relativePath.find('\\') != std::string_view::npos) {
    return refuse("contains a backslash, which other platforms read as a folder separator; use '/'");
  }
  if (relativePath.front() == '/') return refuse("is absolute; give a path relative to the base folder");
  if (relativePath.size() > MaxPathBytes) {
    return refuse("is " + std::to_string(relativePath.size()) + " bytes long; paths are limited to " +
                  std::to_string(MaxPathBytes) + " bytes");
  }
  std::size_t start = 0;
  // The <= lets a trailing '/' be noticed: for "a/" the second round starts at 2, the size, and
  // finds an empty part. For "a/b" the last part ends at 3, start becomes 4 and the loop stops.
  while (start <= relativePath.size()) {
    // find gives npos for the last part; min turns that into the end of the path.
    const std::size_t end = std::min(relativePath.find('/', start), relativePath.size());
    const std::string_view part = relativePath.substr(start, end - start);
    if (part.empty()) return refuse("has an empty folder name (a doubled or trailing '/')");
    if (part == ".") return refuse("has a \".\" part; remove it");
    if (part == "..") return refuse("leaves its base folder with \"..\"; remove the \"..\" parts");
    if (part.size() > MaxNameBytes) {
      return refuse("has a name of " + std::to_string(part.size()) + " bytes; names are limited to " +
                    std::to_string(MaxNameBytes) + " bytes");
    }
    start = end + 1;
  }
  return {};
}

std::string FileUtility::BaseDirectory(TargetDirectory directory) {
  switch (directory) {
    case TargetDirectory::PersistentDataPath:
      return Platform::Application::PersistentDataPath();
    case TargetDirectory::StreamingAssets:
      return Platform::Application::StreamingAssetsPath();
    case TargetDirectory::DataPath:
      return Platform::Application::DataPath();
    case TargetDirectory::Cache:
      return Platform::Application::TemporaryCachePath();
    // Global has no folder here; the empty result makes FullPath return none.
    case TargetDirectory::Global:
      break;
  }
  return {};
}

std::optional<fs::path> FileUtility::FullPath(std::string_view relativePath, TargetDirectory directory) {
  if (!CheckRelativePath(relativePath).empty()) return std::nullopt;
  const std::string base = BaseDirectory(directory);
  if (base.empty()) return std::nullopt;
  // Absolute paths must have been refused by now, because operator/ drops the base when its right
  // side is absolute.
  return fs::path(base) / fs::path(relativePath);
}

bool FileUtility::Exists(std::string_view relativePath, TargetDirectory directory) {
  const auto path = FullPath(relativePath, directory);
  // Passing an error_code keeps a failed lookup from throwing; it counts as absent.
  std::error_code error;
  return path && fs::is_regular_file(*path, error);
}

bool FileUtility::DirectoryExists(std::string_view relativePath, TargetDirectory directory) {
  const auto path = FullPath(relativePath, directory);
  std::error_code error;
  return path && fs::is_directory(*path, error);
}

std::optional<std::string> FileUtility::ReadAllText(std::string_view relativePath, TargetDirectory directory) {
  const auto path = FullPath(relativePath, directory);
  if (!path) return std::nullopt;
  return ReadFile<std::string>(*path);
}

std::optional<std::vector<std::uint8_t>> FileUtility::ReadAllBytes(std::string_view relativePath,
                                                                   TargetDirectory directory) {
  const auto path = FullPath(relativePath, directory);
  if (!path) return std::nullopt;
  return ReadFile<std::vector<std::uint8_t>>(*path);
}

FileOperationResult FileUtility::WriteAllText(std::string_view relativePath, std::string_view text,
                                              TargetDirectory directory) {
  const auto path = FullPath(relativePath, directory);
  if (!path) return Refused(relativePath, directory);
  if (auto made = CreateParents(*path); !made) return made;
  static std::atomic<unsigned> counter{0};
  // The temporary file sits beside its target, so the rename stays within one folder. The process
  // id and the counter keep writers apart, as in save.txt.812-0.tmp. With two ten-digit numbers
  // the suffix takes 26 bytes, so a name of 180 bytes grows to 206, still below 255.
  const fs::path temporary =
      path->string() + "." + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
  if (auto written = WriteNew(temporary, text); !written) return written;
  if (::rename(temporary.c_str(), path->c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return SystemFailure("cannot replace", *path, error);
  }
  return FileOperationResult::Success();
}

FileOperationResult FileUtility::CreateFile(std::string_view relativePath, std::string_view text,
                                            TargetDirectory directory) {
  const auto path = FullPath(relativePath, directory);
  if (!path) return Refused(relativePath, directory);
  if (auto made = CreateParents(*path); !made) return made;
  // Written under its final name, so a reader could see part of the text meanwhile. An existing
  // file makes this fail and keeps its content.
  return WriteNew(*path, text);
}

FileOperationResult FileUtility::Move(std::string_view fromRelativePath, std::string_view toRelativePath,
                                      TargetDirectory directory) {
  const auto from = FullPath(fromRelativePath, directory);
  if (!from) return Refused(fromRelativePath, directory);
  const auto to = FullPath(toRelativePath, directory);
  if (!to) return Refused(toRelativePath, directory);
  // Folders are made only after both paths have passed, so a refused move leaves the disk as it
  // was.
  if (auto made = CreateParents(*to); !made) return made;
  if (::rename(from->c_str(), to->c_str()) != 0)
    return SystemFailure("cannot move to " + Quoted(to->string()), *from, errno);
  return FileOperationResult::Success();
}

FileOperationResult FileUtility::Delete(std::string_view relativePath, TargetDirectory directory) {
  const auto path = FullPath(relativePath, directory);
  if (!path) return Refused(relativePath, directory);
  if (::unlink(path->c_str()) != 0 && errno != ENOENT) return SystemFailure("cannot delete", *path, errno);
  return FileOperationResult::Success();
}

FileUtility::DirectoryRemoval FileUtility::DeleteDirectoryIfEmpty(std::string_view relativePath,
                                                                  TargetDirectory directory) {
  const auto path = FullPath(relativePath, directory);
  if (!path) return DirectoryRemoval::Denied;
  // rmdir itself refuses a folder with entries, so no separate look is needed and a file added at
  // the last moment is not lost.
  if (::rmdir(path->c_str()) == 0) return DirectoryRemoval::Removed;
  switch (errno) {
    case ENOENT:
      return DirectoryRemoval::Missing;
    // POSIX allows either code for a folder that is not empty.
    case ENOTEMPTY:
    case EEXIST:
      return DirectoryRemoval::NotEmpty;
    default:
      return DirectoryRemoval::Denied;
  }
}

std::vector<std::string> FileUtility::EnumerateFiles(std::string_view relativeFolder, std::string_view pattern,
                                                     TargetDirectory directory) {
  std::vector<std::string> files;
  const auto folder = FullPath(relativeFolder, directory);
  if (!folder) return files;
  const fs::path base(BaseDirectory(directory));
  const std::string glob(pattern);
  std::error_code error;
  // An error ends the walk, and the files found until then are still returned.
  for (auto it = fs::recursive_directory_iterator(*folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    std::error_code ignored;
    // is_regular_file follows links, so a link to a file passes the first test and needs the
    // second.
    if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
    const std::string name = it->path().filename().string();
    // With FNM_PERIOD a leading dot must be written out in the pattern: "*" skips ".hidden", and
    // "*.meta" skips ".meta".
    if (::fnmatch(glob.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
    // Worked out from the text of the paths: with the base "/data", "/data/cache/a.png" gives
    // "cache/a.png", the form the other methods take.
    files.push_back(it->path().lexically_relative(base).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<FileUtility::Clock::time_point> FileUtility::GetLastAccessTimeUtc(std::string_view relativePath,
                                                                                TargetDirectory directory) {
  const auto path = FullPath(relativePath, directory);
  if (!path) return std::nullopt;
  struct stat info {};
  if (::stat(path->c_str(), &info) != 0) return std::nullopt;
  // A file read at 100 s and written at 200 s answers 200 s, so writing counts as use.
  return std::max(FromTimespec(info.st_atim), FromTimespec(info.st_mtim));
}

FileOperationResult FileUtility::SetLastAccessTimeUtc(std::string_view relativePath, Clock::time_point time,
                                                      TargetDirectory directory) {
  const auto path = FullPath(relativePath, directory);
  if (!path) return Refused(relativePath, directory);
  // UTIME_OMIT leaves the modification time alone. As GetLastAccessTimeUtc takes the later of the
  // two, a time set here that lies before the last write is not the one it returns.
  timespec times[2] = {ToTimespec(time), {0, UTIME_OMIT}};
  if (::utimensat(AT_FDCWD, path->c_str(), times, 0) != 0)
    return SystemFailure("cannot set the access time of", *path, errno);
  return FileOperationResult::Success();
}

FileOperationResult FileUtility::RecordAccess(std::string_view relativePath, TargetDirectory directory) {
  return SetLastAccessTimeUtc(relativePath, Clock::now(), directory);
}

}  // namespace Velmora::IO
