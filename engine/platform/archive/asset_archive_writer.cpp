/*
 * Turns a folder into a zip archive through libzip. The folder is walked and filtered into a
 * sorted list of relative paths, then the manifest and one source per file are added to the open
 * archive. Adding just registers the sources: libzip reads the files' contents and writes the
 * output in zip_close, so an unreadable file may not show up until then. Until that call succeeds
 * a guard owns the handle, and an early return drops the pending archive.
 */
#include "engine/platform/archive/asset_archive_writer.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/archive/asset_archive_format.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// 2000-01-01 00:00:00 UTC: zip times start in 1980, and a fixed time keeps builds identical.
constexpr time_t kEntryTime = 946684800;
// zip_source_file's length for "from the start to the end" (the named constant is newer than
// Debian's libzip).
constexpr zip_int64_t kWholeFile = -1;

}  // namespace

AssetArchiveBuildResult AssetArchiveWriter::BuildFromFolder(const fs::path& folder, const fs::path& output,
                                                            std::string name) {
  AssetArchiveBuildResult result;
  // An output of "out/base.zip" with an empty name gives the name "base".
  result.name = name.empty() ? output.stem().string() : std::move(name);
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    result.error = "\"" + folder.string() + "\" is not a folder";
    return result;
  }
  const fs::path absoluteOutput = fs::absolute(output);
  std::vector<fs::path> files;
  // A failed increment also leaves the loop, so the error has to be checked after it; without that
  // check a half-listed folder would pass as a complete one.
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const fs::path relative = it->path().lexically_relative(folder);
    std::error_code ignored;
    // This test comes before is_regular_file because that one follows links and would accept a
    // link to a file.
    if (it->is_symlink(ignored)) {
      result.skipped.push_back(relative.generic_string());
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ignored)) continue;
    if (fs::equivalent(it->path(), absoluteOutput, ignored)) continue;  // an output inside the folder
    // The archive gets its own manifest under this name, and libzip refuses to add a second entry
    // with a name already taken.
    if (relative.generic_string() == AssetArchiveFormat::ManifestEntry) continue;
    files.push_back(relative);
  }
  if (error) {
    result.error = "cannot list \"" + folder.string() + "\": " + error.message();
    return result;
  }
  // Directory iteration has no defined order. Comparing the generic strings sorts by entry name:
  // "a.txt" comes before "a/b" because '.' is below '/', while comparing paths part by part would
  // reverse them.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
  std::sort(result.skipped.begin(), result.skipped.end());

  if (!output.parent_path().empty()) {
    std::error_code ignored;  // zip_open below reports a folder that cannot be made
    fs::create_directories(output.parent_path(), ignored);
  }
  int code = 0;
  // TRUNCATE starts from nothing; libzip writes a temporary file and renames it over the
  // output at zip_close, so a failed build leaves an existing output as it was.
  zip_t* zip = zip_open(output.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (zip == nullptr) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    result.error = "cannot create \"" + output.string() + "\": " + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return result;
  }
  std::unique_ptr<zip_t, void (*)(zip_t*)> discard(zip, zip_discard);
  // Takes libzip's message while the handle is still open: the returned copy is made before the
  // guard discards the archive.
  auto fail = [&](const std::string& what) {
    result.error = what + ": " + zip_strerror(zip);
    result.assetNames.clear();
    return result;
  };

  const std::string manifest =
      nlohmann::json{{"format", AssetArchiveFormat::CurrentVersion}, {"name", result.name}}.dump(2) + "\n";
  // libzip keeps the buffer until zip_close; the string outlives it.
  zip_source_t* manifestSource = zip_source_buffer(zip, manifest.data(), manifest.size(), 0);
  if (manifestSource == nullptr) return fail("cannot add the manifest");
  const zip_int64_t manifestIndex =
      zip_file_add(zip, std::string(AssetArchiveFormat::ManifestEntry).c_str(), manifestSource, ZIP_FL_ENC_UTF_8);
  // The archive takes over a source once it is added; after a failed add it still belongs to the
  // caller and must be freed here.
  if (manifestIndex < 0) {
    zip_source_free(manifestSource);
    return fail("cannot add the manifest");
  }
  zip_file_set_mtime(zip, static_cast<zip_uint64_t>(manifestIndex), kEntryTime, 0);

  for (const fs::path& relative : files) {
    const std::string entryName = relative.generic_string();
    const fs::path source = folder / relative;
    zip_source_t* fileSource = zip_source_file(zip, source.c_str(), 0, kWholeFile);
    if (fileSource == nullptr) return fail("cannot read \"" + source.string() + "\"");
    const zip_int64_t index = zip_file_add(zip, entryName.c_str(), fileSource, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(fileSource);
      return fail("cannot add \"" + entryName + "\"");
    }
    const AssetKind kind = AssetKindOf(entryName);
    const bool compressed = kind == AssetKind::Picture || kind == AssetKind::Video;
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), compressed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), kEntryTime, 0);
    result.assetNames.push_back(entryName);
  }
  // A successful close frees the handle, so the guard must let go of it or it would be freed
  // twice. After a failed close the handle is still valid, for the error text and for the guard.
  if (zip_close(zip) != 0) return fail("cannot write \"" + output.string() + "\"");
  discard.release();
  result.ok = true;
  return result;
}

}  // namespace engine
