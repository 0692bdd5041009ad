#include "engine/platform/http/file_download_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// Unique per process and transfer, so two downloads to the same target never share a part
// file; the last one to finish wins the rename.
std::filesystem::path PartPathFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  // The target's text plus a suffix is its folder joined with the longer name, without
  // splitting either path into parts.
  std::string path = target.native();
  path += '.';
  path += std::to_string(::getpid());
  path += '-';
  path += std::to_string(counter.fetch_add(1));
  path += ".part";
  return std::filesystem::path(std::move(path));
}

// A descriptor of the folder `relative` names below `base` when every step is a real folder
// (made here when missing), so the folder lies inside the base by construction and no path
// needs resolving; -1 when a step is a link, is no folder, or cannot be opened or made. The
// caller then takes the resolving way, which allows a link that stays inside and explains a
// refusal.
int OpenRealFolderBelow(const std::filesystem::path& base, const std::filesystem::path& relative) {
  constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int folder = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const auto& step : relative) {
    if (folder < 0) return -1;
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      ::close(folder);
      return -1;
    }
    int next = ::openat(folder, step.c_str(), kFolderFlags);
    if (next < 0 && errno == ENOENT && (::mkdirat(folder, step.c_str(), 0777) == 0 || errno == EEXIST)) {
      next = ::openat(folder, step.c_str(), kFolderFlags);
    }
    ::close(folder);
    folder = next;
  }
  return folder;
}

// True when `relative` only goes down: appended to the base, it names a place inside it.
bool GoesOnlyDown(const std::filesystem::path& relative) {
  if (relative.empty() || relative.is_absolute()) return false;
  return std::none_of(relative.begin(), relative.end(), [](const std::filesystem::path& step) { return step == ".."; });
}

// Creates `path` when no symbolic link lies anywhere on it, in one call; -1 (errno set) when
// one does, a folder is missing, or the kernel has no such call.
int CreateWithoutLinks(const std::filesystem::path& path, int flags, mode_t mode) {
#if defined(SYS_openat2) && defined(RESOLVE_NO_SYMLINKS)
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags);
  how.mode = mode;
  how.resolve = RESOLVE_NO_SYMLINKS;
  return static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how));
#else
  static_cast<void>(path);
  static_cast<void>(flags);
  static_cast<void>(mode);
  errno = ENOSYS;
  return -1;
#endif
}

constexpr int kPartFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t kPartMode = 0644;

}  // namespace

FileDownloadWriter::Target FileDownloadWriter::Resolve(std::string_view relativePath, std::string_view baseDirectory) {
  Target result;
  const std::filesystem::path relative(relativePath);
  if (baseDirectory.empty()) {
    result.errorText = "Http: a download needs a base directory (for example Application::persistentDataPath())";
    return result;
  }
  if (relativePath.empty()) {
    result.errorText = "Http: the download path is empty; give a file path relative to the base directory";
    return result;
  }
  if (relative.is_absolute() || relative.has_root_directory() || relative.has_root_name()) {
    result.errorText = "Http: the download path \"" + std::string(relativePath) +
                       "\" is absolute; give a path relative to the base directory";
    return result;
  }
  for (const auto& part : relative) {
    if (part == "..") {
      result.errorText = "Http: the download path \"" + std::string(relativePath) +
                         "\" leaves the base directory with \"..\"; remove the \"..\" parts";
      return result;
    }
  }
  const std::filesystem::path normal = relative.lexically_normal();
  if (!normal.has_filename() || normal.filename() == ".") {
    result.errorText = "Http: the download path \"" + std::string(relativePath) + "\" names a folder, not a file";
    return result;
  }
  result.base = std::filesystem::path(baseDirectory);
  result.path = result.base / normal;
  return result;
}

FileDownloadWriter::FileDownloadWriter(std::filesystem::path target, std::filesystem::path base)
    : target_(std::move(target)), base_(std::move(base)), partPath_(PartPathFor(target_)) {}

FileDownloadWriter::~FileDownloadWriter() {
  if (!committed_) Discard();
}

bool FileDownloadWriter::Fail(std::string_view what, const std::filesystem::path& path, int systemError) {
  if (errorText_.empty()) {
    errorText_ = "Http: " + std::string(what) + " \"" + path.string() + "\": " + std::strerror(systemError);
    diskFull_ = systemError == ENOSPC;
  }
  Discard();
  return false;
}

bool FileDownloadWriter::Refuse(std::string text) {
  if (errorText_.empty()) errorText_ = std::move(text);
  Discard();
  return false;
}

bool FileDownloadWriter::StaysInsideBase(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path realBase = fs::canonical(base_, error);
  if (error) return Fail("could not resolve the base directory", base_, error.value());
  fs::path existing = folder;
  while (!fs::exists(existing, error) && existing.has_relative_path() && existing != existing.parent_path()) {
    existing = existing.parent_path();
  }
  const fs::path real = fs::canonical(existing, error);
  if (error) return Fail("could not resolve the download folder", existing, error.value());
  const auto [baseEnd, realEnd] = std::mismatch(realBase.begin(), realBase.end(), real.begin(), real.end());
  if (baseEnd == realBase.end()) return true;
  return Refuse("Http: the download folder \"" + existing.string() + "\" leads to \"" + real.string() +
                "\", outside the base directory \"" + realBase.string() +
                "\" (through a symbolic link); the download was refused. Remove the link or download elsewhere.");
}

bool FileDownloadWriter::OpenPart(int folder, const std::filesystem::path& name) {
  fd_ = ::openat(folder, name.c_str(), kPartFlags, kPartMode);
  if (fd_ < 0) return Fail("could not create the download file", partPath_, errno);
  created_ = true;
  return true;
}

bool FileDownloadWriter::Open() {
  std::error_code error;
  const std::filesystem::path folder = target_.parent_path();
  if (!base_.empty()) {
    // A path without links lies inside the base by construction: one call settles a download
    // into existing folders, a walk down real folders one that makes folders (or whose base is
    // reached through a link), where resolving both paths costs tens of calls.
    if (const std::filesystem::path relative = folder.lexically_relative(base_); GoesOnlyDown(relative)) {
      if (const int fd = CreateWithoutLinks(partPath_, kPartFlags, kPartMode); fd >= 0) {
        fd_ = fd;
        created_ = true;
        return true;
      }
      if (const int real = OpenRealFolderBelow(base_, relative); real >= 0) {
        const bool opened = OpenPart(real, partPath_.filename());
        ::close(real);
        return opened;
      }
    }
    // The base itself is the caller's; only what lies below it comes from a path we were given.
    std::filesystem::create_directories(base_, error);
    if (error) return Fail("could not create the base directory", base_, error.value());
    // Before creating folders (which would land outside through a link) and again after.
    if (!StaysInsideBase(folder)) return false;
  }
  std::filesystem::create_directories(folder, error);
  if (error) return Fail("could not create the download folder", folder, error.value());
  if (!base_.empty() && !StaysInsideBase(folder)) return false;
  return OpenPart(AT_FDCWD, partPath_);
}

bool FileDownloadWriter::Write(const char* data, std::size_t size) {
  if (failed() || committed_) return false;
  if (fd_ < 0 && !Open()) return false;
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail("could not write the download to", partPath_, errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FileDownloadWriter::Commit() {
  if (failed() || committed_) return false;
  if (fd_ < 0 && !Open()) return false;
  const int fd = fd_;
  fd_ = -1;
  // close reports delayed write errors (quota, network file systems).
  if (::close(fd) != 0) return Fail("could not finish writing the download to", partPath_, errno);
  std::error_code error;
  std::filesystem::rename(partPath_, target_, error);
  if (error) return Fail("could not move the download onto", target_, error.value());
  committed_ = true;
  return true;
}

void FileDownloadWriter::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (created_) {
    ::unlink(partPath_.c_str());
    created_ = false;
  }
}

}  // namespace engine
