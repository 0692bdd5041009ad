/*
 * Tries a folder out by creating it if missing, then making and deleting an empty file in it, and
 * returns the first obstacle as text.
 */
#include "app/data_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

std::string DataDirectoryProblem(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::exists(directory, error)) {
    fs::create_directories(directory, error);
    if (error) return "cannot create it: " + error.message();
  }
  if (!fs::is_directory(directory, error)) return "it is not a folder";
  // Only a real file proves writability: /proc and read-only mounts pass every mode check.
  const std::string probe = (fs::path(directory) / (".marudo3d-write-check-" + std::to_string(::getpid()))).string();
  // O_EXCL fails on a name that already exists, so the unlink below removes only a file made here.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("cannot create a file in it: ") + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

}  // namespace app
