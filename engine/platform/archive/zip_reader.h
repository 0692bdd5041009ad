#pragma once
// A zip file opened for reading, over libzip: the entry list and whole entries read with
// their checksums verified. Error texts name the file and what libzip found wrong.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ZipReader {
 public:
  struct Entry {
    std::string name;
    std::uint64_t size = 0;  // declared uncompressed size
    bool isFolder = false;
    // Empty when the entry can be read; else why not (encrypted, unknown compression).
    std::string unsupported;
  };

  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Null with `error` set when the file is missing or is not a consistent zip file.
  static std::unique_ptr<ZipReader> Open(const std::filesystem::path& file, std::string& error);

  const std::vector<Entry>& entries() const { return entries_; }
  // The whole entry; false with `error` set when the data is corrupt (checksum, size) or
  // unreadable. `bytes` is left empty on failure.
  bool Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string& error) const;

 private:
  ZipReader() = default;

  void* zip_ = nullptr;  // zip_t*, kept out of this header
  std::filesystem::path file_;
  std::vector<Entry> entries_;
};

}  // namespace engine
