/*
 * Serves configuration nodes from a process-wide cache that fills on first request. Get looks in
 * the cache, then finds the registered type, reads the node's JSON, merges the extensions into it
 * and lets a new node read its fields before sharing it. Types, root and cache sit behind one
 * mutex, which is held for lookups and updates but not while files are read, fields are filled or
 * faults are logged. Replace writes into the cached instance, so whoever already holds the pointer
 * sees the new values.
 */
#include "framework/core/config_store.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/platform/application.h"
#include "engine/platform/json_reader.h"
#include "framework/core/config_node_extension.h"
#include "framework/core/config_report.h"
#include "framework/core/utf8_text.h"

namespace Velmora::Config {
namespace {

// `mutex` guards the other three members. An empty `root` means the default folder.
struct StoreState {
  std::mutex mutex;
  std::vector<ConfigStore::NodeType> types;
  std::optional<std::filesystem::path> root;
  // Loaded nodes by key; a null entry remembers that the node is absent.
  std::map<std::string, std::shared_ptr<ConfigNode>, std::less<>> nodes;
};

// A function-local static is built on first use, so a ConfigNodeRegistration object in another
// source file can register its type during static initialization, whatever the order.
StoreState& State() {
  static StoreState state;
  return state;
}

// Returns a copy, because a pointer into `types` could dangle once the lock is released and
// another registration grows the vector. It takes the mutex itself, so callers must not hold it.
std::optional<ConfigStore::NodeType> FindType(std::string_view key) {
  StoreState& state = State();
  const std::lock_guard lock(state.mutex);
  for (const auto& type : state.types) {
    if (type.key == key) return type;
  }
  return std::nullopt;
}

// Null after reporting why (unreadable, not JSON, too deep, not an object). `consequence`
// says what the fault costs, for the message.
std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file, const std::string& consequence,
                                             ConfigReport& report) {
  // Binary mode keeps the bytes as stored, without newline translation, for the UTF-8 check below.
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    report.Error("[ConfigStore] " + file.string() + " cannot be read; " + consequence +
                 ". Check the file's permissions.");
    return std::nullopt;
  }
  std::ostringstream text;
  text << stream.rdbuf();
  std::string content = text.str();
  // The JSON reader refuses malformed UTF-8 outright, which would lose the whole node over
  // one bad byte in a designer's text.
  if (!Utility::Utf8Text::IsValid(content)) {
    report.Warning("[ConfigStore] " + file.string() +
                   " is not valid UTF-8; its malformed bytes read as U+FFFD. Save the file as UTF-8.");
    content = Utility::Utf8Text::Sanitize(content);
  }
  engine::JsonReadResult<nlohmann::json> read = engine::JsonReader::Parse(content);
  if (!read.ok()) {
    report.Error("[ConfigStore] " + file.string() + " is not valid JSON (" + read.error + "); " + consequence +
                 ". Fix the file.");
    return std::nullopt;
  }
  if (!read.document->is_object()) {
    report.Error("[ConfigStore] " + file.string() + " holds a JSON " + read.document->type_name() +
                 ", not an object of fields; " + consequence + ". Write the node as { \"field\": value }.");
    return std::nullopt;
  }
  return std::move(read.document);
}

std::vector<std::filesystem::path> ExtensionFiles(const std::filesystem::path& root,
                                                  std::string_view key) {
  std::vector<std::filesystem::path> files;
  // For the key "logger" the prefix is "logger.ext.", 11 characters.
  const std::string prefix = std::string(key) + ".ext.";
  std::error_code error;
  // A missing or unreadable folder sets `error` and ends the loop, which leaves the list without
  // further files instead of throwing.
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The 5 is the length of ".json". The strict comparison demands a non-empty name:
    // "logger.ext.a.json" has 17 characters and passes 11 + 5, while "logger.ext..json" has 16 and
    // is passed over.
    if (it->is_regular_file() && name.size() > prefix.size() + 5 && name.starts_with(prefix) &&
        name.ends_with(".json")) {
      files.push_back(it->path());
    }
  }
  // Directory order is unspecified. Sorting makes the merge repeatable, which matters because a
  // later extension overrides a plain value set by an earlier one.
  std::sort(files.begin(), files.end());
  return files;
}

// Reads `values` into `node` and brings a versioned node up to date.
void ApplyValues(ConfigNode& node, const nlohmann::json& values, const std::string& source, ConfigReport& report) {
  FieldReader reader(values, source, report);
  // Fields are read before the version is looked at, since UpgradeVersion works on the values
  // already in the node.
  node.ReadFields(reader);
  const int latest = node.LatestVersion();
  if (latest <= 0) return;
  // A missing or mistyped "version" leaves 0, so the node is upgraded as the oldest format.
  int stored = 0;
  reader.Read("version", stored);
  if (stored < latest) {
    node.UpgradeVersion(stored);
  } else if (stored > latest) {
    report.Warning("[ConfigStore] " + source + ": version " + std::to_string(stored) +
                   " is newer than this build's version " + std::to_string(latest) +
                   "; fields this build does not know are ignored.");
  }
  // With latest 3, a stored 1 is upgraded and becomes 3, while a stored 5 draws the warning and
  // stays 5.
  node.version = std::max(stored, latest);
}

std::shared_ptr<ConfigNode> LoadNode(const ConfigStore::NodeType& type, const std::filesystem::path& root,
                                     ConfigReport& report) {
  // The file named after the key wins; the default asset name is tried only when that one is not a
  // regular file.
  std::filesystem::path file = root / (type.key + ".json");
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    file = root / (type.defaultAssetName + ".json");
    if (!std::filesystem::is_regular_file(file, error)) {
      // Extensions alone do not make a node, so their values go unused here and the warning tells
      // why.
      if (!ExtensionFiles(root, type.key).empty()) {
        report.Warning("[ConfigStore] Extensions of the \"" + type.key + "\" node exist in " + root.string() +
                       " but the node itself does not; add " + type.key + ".json.");
      }
      return nullptr;
    }
  }
  std::optional<nlohmann::json> values =
      ReadJsonObject(file, "the \"" + type.key + "\" node is treated as absent", report);
  if (!values) return nullptr;
  std::string source = file.string();
  // Merging happens on the raw JSON before any field is read, so the node type sees one object and
  // needs no knowledge of extensions.
  for (const auto& extensionFile : ExtensionFiles(root, type.key)) {
    std::optional<nlohmann::json> extensionValues =
        ReadJsonObject(extensionFile, "this extension of the \"" + type.key + "\" node is left out", report);
    if (!extensionValues) continue;
    const std::string fileName = extensionFile.filename().string();
    // Cuts the prefix and ".json" off: "logger.ext.debug.json" has 21 characters, so from position
    // 6 + 5 = 11 it takes 21 - 6 - 5 - 5 = 5, "debug".
    const std::string name =
        fileName.substr(type.key.size() + 5, fileName.size() - type.key.size() - 5 - 5);
    ConfigNodeExtension(type.key, name, std::move(*extensionValues)).MergeTo(*values);
    // Messages about merged values name each file that contributed, as a fault could come from any
    // of them.
    source += " + " + extensionFile.filename().string();
  }
  std::shared_ptr<ConfigNode> node = type.create();
  ApplyValues(*node, *values, source, report);
  return node;
}

}  // namespace

void ConfigStore::RegisterNodeType(NodeType type) {
  StoreState& state = State();
  const std::lock_guard lock(state.mutex);
  for (auto& existing : state.types) {
    if (existing.key == type.key) {
      existing = std::move(type);
      // `type` has been moved from, so the key is taken from `existing`. Dropping the cached node
      // makes the next Get build one with the new factory.
      state.nodes.erase(existing.key);
      return;
    }
  }
  state.types.push_back(std::move(type));
}

// A key held by a different type counts as unknown here, so registering replaces it and the typed
// Get can cast its result to the type it asked for.
void ConfigStore::RegisterIfUnknown(std::type_index type, void (*registerType)(),
                                    std::string_view key) {
  {
    StoreState& state = State();
    const std::lock_guard lock(state.mutex);
    for (const auto& existing : state.types) {
      if (existing.key == key && existing.type == type) return;
    }
  }
  // Called after the block has released the mutex, because RegisterNodeType locks it again and
  // std::mutex is not recursive.
  registerType();
}

std::vector<ConfigStore::NodeType> ConfigStore::NodeTypes() {
  StoreState& state = State();
  const std::lock_guard lock(state.mutex);
  return state.types;
}

void ConfigStore::SetRoot(std::filesystem::path root) {
  StoreState& state = State();
  const std::lock_guard lock(state.mutex);
  state.root = std::move(root);
  // Cached nodes came from the previous root. Callers that still hold one keep it alive through
  // their shared_ptr, but it is no longer the shared instance.
  state.nodes.clear();
}

void ConfigStore::UseDefaultRoot() {
  StoreState& state = State();
  const std::lock_guard lock(state.mutex);
  state.root.reset();
  state.nodes.clear();
}

std::filesystem::path ConfigStore::Root() {
  {
    StoreState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.root) return *state.root;
  }
  return std::filesystem::path(engine::Application::packagedFilesPath()) / "config";
}

void ConfigStore::ClearCache() {
  StoreState& state = State();
  const std::lock_guard lock(state.mutex);
  state.nodes.clear();
}

std::shared_ptr<ConfigNode> ConfigStore::Get(std::string_view key) {
  StoreState& state = State();
  {
    const std::lock_guard lock(state.mutex);
    // A hit may be a remembered null, so an absent node does not send every call back to the disk.
    if (const auto found = state.nodes.find(key); found != state.nodes.end()) return found->second;
  }
  const std::optional<NodeType> type = FindType(key);
  // An unknown key is not cached, so it can be found once its type is registered.
  if (!type) return nullptr;
  ConfigReport report;
  // Runs unlocked: Root takes the mutex itself, and slow file access should not hold up other
  // threads. The price is that two threads may load the same node at once.
  std::shared_ptr<ConfigNode> node = LoadNode(*type, Root(), report);
  std::shared_ptr<ConfigNode> shared;
  bool first = false;
  {
    const std::lock_guard lock(state.mutex);
    // Another thread may have loaded the same node meanwhile; everyone shares the first, and
    // only the first load reports its faults.
    const auto [entry, inserted] = state.nodes.try_emplace(std::string(key), std::move(node));
    shared = entry->second;
    first = inserted;
  }
  // Only now: logging may create the logger, whose creation reads the "logger" node, and it
  // must find this one instead of reading (and reporting) the file again.
  if (first) report.Flush();
  return shared;
}

// Both checks come before the node is touched, so a throwing call leaves its values as they were.
void ConfigStore::Replace(std::string_view key, const nlohmann::json& values) {
  const std::optional<NodeType> type = FindType(key);
  if (!type) {
    throw std::invalid_argument("ConfigStore::Replace: no node type is registered for key \"" +
                                std::string(key) + "\"");
  }
  if (!values.is_object()) {
    throw std::invalid_argument("ConfigStore::Replace: the values of \"" + std::string(key) +
                                "\" must be a JSON object, not " + values.type_name());
  }
  // Loads the file if nothing has yet, so an existing node is updated in place instead of being
  // taken for absent.
  std::shared_ptr<ConfigNode> node = Get(key);
  const std::string source = "replaced values of \"" + std::string(key) + "\"";
  ConfigReport report;
  if (!node) {
    node = type->create();
    ApplyValues(*node, values, source, report);
    {
      StoreState& state = State();
      const std::lock_guard lock(state.mutex);
      // Overwrites the null that Get has just cached for the absent node.
      state.nodes[std::string(key)] = node;
    }
    report.Flush();
    // No event is raised, as nobody can have subscribed to a node created in this call.
    return;
  }
  // Without the reset, fields missing from `values` would keep their earlier values instead of
  // their defaults.
  type->resetToDefaults(*node);
  ApplyValues(*node, values, source, report);
  report.Flush();
  // Raised last, so listeners see the complete new values, upgraded if the node is versioned.
  node->OnExternalUpdate.Invoke();
}

}  // namespace Velmora::Config
