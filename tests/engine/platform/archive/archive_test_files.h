#pragma once
// Zip files for the archive tests, written with libzip directly (as any zip tool would).
#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_files.h"

namespace archive_test {

namespace fs = std::filesystem;

struct ZipEntry {
  std::string name;
  std::string content;
};

// Stored entries keep their bytes verbatim in the file, so a test can damage them.
inline void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries, bool stored = false) {
  fs::create_directories(path.parent_path());
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  for (const ZipEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(zip, entry.content.data(), entry.content.size(), 0);
    const zip_int64_t index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (stored) zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  zip_close(zip);
}

using testsupport::ReadFile;
using testsupport::WriteFile;

}  // namespace archive_test
