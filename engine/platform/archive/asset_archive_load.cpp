/*
 * Reads a zip file into an AssetArchive, either at once or in slices posted to the main thread's
 * dispatcher. Start calls Open, which checks the entries and lists those to read; Step then calls
 * ReadSome and posts itself again until the list is done or something fails. Succeed, Fail and
 * Abort end in Complete, which raises done_ and runs the callbacks. Once done_ is set, a late step
 * or abort does nothing.
 */
#include "engine/platform/archive/asset_archive_load.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/platform/archive/zip_reader.h"

namespace engine {

AssetArchiveLoad::AssetArchiveLoad(Key, std::filesystem::path file, AssetArchiveLoadOptions options)
    : file_(std::move(file)), options_(options) {}

AssetArchiveLoad::~AssetArchiveLoad() = default;

std::shared_ptr<AssetArchiveLoad> AssetArchiveLoad::Start(std::filesystem::path file, AssetArchiveLoadOptions options) {
  // The load must be owned by a shared_ptr from the start, since ScheduleNextStep calls
  // shared_from_this.
  auto load = std::make_shared<AssetArchiveLoad>(Key{}, std::move(file), options);
  // Open has already stored the error and completed the load, so the caller gets a finished load
  // and not null.
  if (!load->Open()) return load;
  if (options.bytesPerFrame == 0 || MainThreadDispatcher::Current() == nullptr) {
    // Nothing would call the steps: read everything now.
    load->options_.bytesPerFrame = 0;
    // With a budget of 0 ReadSome never stops early, so this single step ends the load either way.
    load->Step();
  } else {
    load->ScheduleNextStep();
  }
  return load;
}

bool AssetArchiveLoad::Open() {
  std::string error;
  zip_ = ZipReader::Open(file_, error);
  if (!zip_) {
    Fail("AssetArchive: " + error + "; rebuild the archive with a zip tool or tools/asset_archive_builder");
    return false;
  }
  // The fallback name, "menu" for "menu.zip"; a manifest found below may replace it.
  name_ = file_.stem().string();
  const auto& entries = zip_->entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ZipReader::Entry& entry = entries[i];
    if (entry.isFolder) continue;
    if (!entry.unsupported.empty()) {
      Fail("AssetArchive: entry \"" + entry.name + "\" of \"" + file_.string() + "\" cannot be read because " +
           entry.unsupported + "; store or deflate it without a password");
      return false;
    }
    if (entry.name == AssetArchiveFormat::ManifestEntry) {
      std::vector<std::uint8_t> bytes;
      if (!zip_->Read(i, bytes, error)) {
        Fail("AssetArchive: " + error);
        return false;
      }
      // The last argument turns exceptions off: malformed JSON gives a discarded value, which then
      // fails the is_object test.
      const nlohmann::json manifest = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
      if (!manifest.is_object()) {
        Fail("AssetArchive: \"" + std::string(AssetArchiveFormat::ManifestEntry) + "\" of \"" + file_.string() +
             "\" is not a JSON object; write it as {\"format\": 1, \"name\": \"...\"} or leave it out");
        return false;
      }
      // A missing format is accepted, but one that is present must be an integer in range: 2, 1.5
      // and "1" are refused. The type is tested first because get would throw on a string.
      if (const auto format = manifest.find("format");
          format != manifest.end() && (!format->is_number_integer() || format->get<long long>() < 1 ||
                                       format->get<long long>() > AssetArchiveFormat::CurrentVersion)) {
        Fail("AssetArchive: \"" + file_.string() + "\" has format " + format->dump() + "; this program reads format " +
             std::to_string(AssetArchiveFormat::CurrentVersion) + " (rebuild it with this program's builder)");
        return false;
      }
      // A name that is absent, empty or not a string leaves the file's stem in place.
      if (const auto name = manifest.find("name");
          name != manifest.end() && name->is_string() && !name->get<std::string>().empty()) {
        name_ = name->get<std::string>();
      }
      continue;
    }
    // A total equal to the limit passes: with a limit of 100, entries of 60 and 40 fit and one
    // more byte does not.
    if (totalBytes_ + entry.size > options_.maxTotalBytes) {
      Fail("AssetArchive: the assets of \"" + file_.string() + "\" exceed " + std::to_string(options_.maxTotalBytes) +
           " bytes; split the archive");
      return false;
    }
    totalBytes_ += entry.size;
    // Kept in archive order, on which the rule that the first of several matching names wins
    // depends.
    pendingEntries_.push_back(i);
  }
  // Refuses before any asset is read, which spares the work; Register decides again at the end.
  if (const auto loaded = AssetArchive::FindLoaded(name_)) {
    Fail("AssetArchive: an archive named \"" + name_ + "\" is already loaded (from \"" + loaded->sourcePath().string() +
         "\"); unload it before loading \"" + file_.string() + "\"");
    return false;
  }
  return true;
}

bool AssetArchiveLoad::ReadSome() {
  const auto& entries = zip_->entries();
  // With a budget of 8 and entries of 5, 4 and 20, the first step reads 5 and stops because 4
  // exceeds the 3 left. The second reads 4, and the third reads 20 because its budget is still
  // untouched.
  std::uint64_t budget = options_.bytesPerFrame;
  while (nextEntry_ < pendingEntries_.size()) {
    const std::size_t index = pendingEntries_[nextEntry_];
    const ZipReader::Entry& entry = entries[index];
    // At least one entry per step, so an entry bigger than the budget still gets read.
    if (options_.bytesPerFrame != 0 && budget < options_.bytesPerFrame && entry.size > budget) return false;
    AssetArchive::Asset asset;
    asset.name = entry.name;
    asset.kind = AssetKindOf(entry.name);
    std::string error;
    if (!zip_->Read(index, asset.bytes, error)) {
      Fail("AssetArchive: " + error + "; the archive is damaged, download or build it again");
      // True means that no further step is needed, not that all went well; Step looks at done_ to
      // tell. Fail has reset zip_, so entries and entry must not be used after it.
      return true;
    }
    assets_.push_back(std::move(asset));
    readBytes_ += entry.size;
    // The budget is unsigned; min stops it at 0 where an oversized entry would make it wrap round.
    budget -= std::min(budget, entry.size);
    ++nextEntry_;
  }
  return true;
}

void AssetArchiveLoad::ScheduleNextStep() {
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Current();
  if (dispatcher == nullptr) {
    Fail("AssetArchive: the engine loop stopped while \"" + file_.string() + "\" was loading");
    return;
  }
  // The captured pointer keeps the load alive until the step runs, even if the caller has dropped
  // it.
  dispatcher->Post([self = shared_from_this()] { self->Step(); });
}

void AssetArchiveLoad::Step() {
  if (done_) return;
  const bool finished = ReadSome();
  // ReadSome may have failed and completed the load; going on would call Succeed on it.
  if (done_) return;
  if (finished) {
    Succeed();
    return;
  }
  progress_ =
      totalBytes_ == 0 ? 0.0f : static_cast<float>(static_cast<double>(readBytes_) / static_cast<double>(totalBytes_));
  ScheduleNextStep();
}

void AssetArchiveLoad::Succeed() {
  zip_.reset();
  auto archive = AssetArchive::Create(name_, file_, std::move(assets_));
  // A moved-from vector is valid but its contents are unspecified; clear makes it surely empty.
  assets_.clear();
  // Another load of the same name may have finished first.
  if (!AssetArchive::Register(archive)) {
    Fail("AssetArchive: an archive named \"" + name_ + "\" was loaded while \"" + file_.string() +
         "\" was loading; unload it before loading this one");
    return;
  }
  // Stored before Complete, so that the callbacks already see the archive.
  archive_ = std::move(archive);
  Complete();
}

void AssetArchiveLoad::Fail(std::string error) {
  // The first outcome stands; a later failure cannot replace it or run Complete again.
  if (done_) return;
  error_ = std::move(error);
  Debug::LogError(error_);
  zip_.reset();
  assets_.clear();
  assets_.shrink_to_fit();
  Complete();
}

// Ends the load as Fail does, but logs nothing. The callbacks still run and find the error text. A
// step already posted returns at its first test of done_.
void AssetArchiveLoad::Abort() {
  if (done_) return;
  error_ = "AssetArchive: the load of \"" + file_.string() + "\" was aborted";
  zip_.reset();
  assets_.clear();
  assets_.shrink_to_fit();
  Complete();
}

void AssetArchiveLoad::Complete() {
  // Raised before the callbacks run, so a callback that calls OnCompleted gets its new one run at
  // once.
  done_ = true;
  progress_ = 1.0f;
  // The list moves to a local, so whatever the callbacks captured is released when this returns,
  // even if it held a pointer to this load.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (const auto& callback : callbacks) RunCallback(callback);
}

void AssetArchiveLoad::RunCallback(const std::function<void(const AssetArchiveLoad&)>& callback) const {
  try {
    // An exception is logged and goes no further, so the callbacks after this one still run.
    callback(*this);
  } catch (const std::exception& error) {
    Debug::LogError("AssetArchive: a completion callback for \"" + file_.string() + "\" threw: " + error.what());
  } catch (...) {
    Debug::LogError("AssetArchive: a completion callback for \"" + file_.string() +
                    "\" threw a non-standard exception");
  }
}

void AssetArchiveLoad::OnCompleted(std::function<void(const AssetArchiveLoad&)> callback) {
  if (!callback) return;
  // A load may finish inside Start, before the caller can add a callback; a late one runs within
  // this call.
  if (done_) {
    RunCallback(callback);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

}  // namespace engine
