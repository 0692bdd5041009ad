/*
 * Reads zip files through libzip. Open copies the facts about the entries into a list, one element
 * per libzip index and none left out, so a position in that list is also the index Read passes to
 * libzip. Read then unpacks one entry into memory and goes on to the end of its data to have the
 * checksum verified. Failures come back as a null or false result with a text.
 */
#include "engine/platform/archive/zip_reader.h"

#include <zip.h>

#include <memory>

namespace engine {
namespace {

// A failed zip_open leaves no archive to ask for a message, so the code goes through a temporary
// error object; the text is copied before that object is released.
std::string LibzipText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

ZipReader::~ZipReader() {
  if (zip_ != nullptr) zip_discard(static_cast<zip_t*>(zip_));
}

std::unique_ptr<ZipReader> ZipReader::Open(const std::filesystem::path& file, std::string& error) {
  int code = 0;
  // CHECKCONS compares the central directory with the local headers, so a truncated or
  // spliced file is refused here rather than half-way through reading it.
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (zip == nullptr) {
    error = "\"" + file.string() + "\" is not a readable zip file (" + LibzipText(code) + ")";
    return nullptr;
  }
  // From here the reader owns the handle, so returning null below also closes the file.
  std::unique_ptr<ZipReader> reader(new ZipReader());
  reader->zip_ = zip;
  reader->file_ = file;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0) {
      error = "\"" + file.string() + "\" has an unreadable entry " + std::to_string(i) + " (" + zip_strerror(zip) + ")";
      return nullptr;
    }
    Entry entry;
    entry.name = stat.name;
    // An entry without a declared size counts as 0 bytes; if it does hold data, Read fails at its
    // end-of-data check.
    entry.size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    entry.isFolder = !entry.name.empty() && entry.name.back() == '/';
    // Such an entry is still listed, which keeps the indexes aligned, and does not make Open fail.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
      entry.unsupported = "it is encrypted";
    } else if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0 && !zip_compression_method_supported(stat.comp_method, 0)) {
      entry.unsupported = "its compression method " + std::to_string(stat.comp_method) + " is not supported";
    }
    reader->entries_.push_back(std::move(entry));
  }
  return reader;
}

// An index outside the entry list throws std::out_of_range from at(). The whole declared size is
// allocated before the first byte is read.
bool ZipReader::Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string& error) const {
  zip_t* zip = static_cast<zip_t*>(zip_);
  const Entry& entry = entries_.at(index);
  auto fail = [&](const std::string& why) {
    bytes.clear();
    bytes.shrink_to_fit();
    error = "entry \"" + entry.name + "\" of \"" + file_.string() + "\" " + why;
    return false;
  };
  zip_file_t* stream = zip_fopen_index(zip, index, 0);
  if (stream == nullptr) return fail("cannot be opened (" + std::string(zip_strerror(zip)) + ")");
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(stream, zip_fclose);
  bytes.assign(static_cast<std::size_t>(entry.size), 0);
  std::size_t filled = 0;
  // zip_fread may return less than asked: a 10-byte entry can arrive as 6 bytes and then 4.
  while (filled < bytes.size()) {
    const zip_int64_t got = zip_fread(stream, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) return fail("is corrupt (" + std::string(zip_file_strerror(stream)) + ")");
    if (got == 0) return fail("ends before its declared size of " + std::to_string(entry.size) + " bytes");
    filled += static_cast<std::size_t>(got);
  }
  // libzip checks the CRC once the whole entry has been read, i.e. at this end-of-data read.
  std::uint8_t extra = 0;
  const zip_int64_t tail = zip_fread(stream, &extra, 1);
  if (tail < 0) return fail("is corrupt (" + std::string(zip_file_strerror(stream)) + ")");
  if (tail > 0) return fail("holds more than its declared size of " + std::to_string(entry.size) + " bytes");
  return true;
}

}  // namespace engine
