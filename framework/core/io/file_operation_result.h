#pragma once
// The outcome of a file operation that changes the disk: what failed, in words that name the
// file, and whether the disk was full (so the caller can ask the user to free space).
#include <string>
#include <utility>

namespace Velmora::IO {

struct FileOperationResult {
  bool ok = true;
  std::string error{};
  bool diskFull = false;

  explicit operator bool() const { return ok; }
  static FileOperationResult Success() { return {}; }
  static FileOperationResult Failure(std::string error, bool diskFull = false) {
    return FileOperationResult{false, std::move(error), diskFull};
  }
};

}  // namespace Velmora::IO
