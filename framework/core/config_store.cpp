#include "framework/core/config_store.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/platform/application.h"
#include "framework/core/config_node_extension.h"
#include "framework/core/log.h"
#include "framework/core/utf8_text.h"

namespace Velmora::Config {
namespace {

struct StoreState {
  std::mutex mutex;
  std::vector<ConfigStore::NodeType> types;
  std::optional<std::filesystem::path> root;
  // Loaded nodes by key; a null entry remembers that the node is absent.
  std::map<std::string, std::shared_ptr<ConfigNode>, std::less<>> nodes;
};

StoreState& State() {
  static StoreState state;
  return state;
}

std::optional<ConfigStore::NodeType> FindType(std::string_view key) {
  StoreState& state = State();
  const std::lock_guard lock(state.mutex);
  for (const auto& type : state.types) {
    if (type.key == key) return type;
  }
  return std::nullopt;
}

// Null after logging why (unreadable, not JSON, not an object).
std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file,
                                             std::string_view key) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    Log::ErrorFormat("[ConfigStore] {0} cannot be read; the \"{1}\" node is treated as absent. "
                     "Check the file's permissions.",
                     file.string(), key);
    return std::nullopt;
  }
  std::ostringstream text;
  text << stream.rdbuf();
  std::string content = text.str();
  // The JSON reader refuses malformed UTF-8 outright, which would lose the whole node over
  // one bad byte in a designer's text.
  if (!Utility::Utf8Text::IsValid(content)) {
    Log::WarningFormat("[ConfigStore] {0} is not valid UTF-8; its malformed bytes read as U+FFFD. Save the file "
                       "as UTF-8.",
                       file.string());
    content = Utility::Utf8Text::Sanitize(content);
  }
  try {
    nlohmann::json json = nlohmann::json::parse(content);
    if (!json.is_object()) {
      Log::ErrorFormat("[ConfigStore] {0} holds a JSON {1}, not an object of fields; the \"{2}\" "
                       "node is treated as absent. Write the node as {{ \"field\": value }}.",
                       file.string(), json.type_name(), key);
      return std::nullopt;
    }
    return json;
  } catch (const nlohmann::json::parse_error& error) {
    Log::ErrorFormat("[ConfigStore] {0} is not valid JSON ({1}); the \"{2}\" node is treated as "
                     "absent. Fix the file.",
                     file.string(), error.what(), key);
    return std::nullopt;
  }
}

std::vector<std::filesystem::path> ExtensionFiles(const std::filesystem::path& root,
                                                  std::string_view key) {
  std::vector<std::filesystem::path> files;
  const std::string prefix = std::string(key) + ".ext.";
  std::error_code error;
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file() && name.size() > prefix.size() + 5 && name.starts_with(prefix) &&
        name.ends_with(".json")) {
      files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Reads `values` into `node` and brings a versioned node up to date.
void ApplyValues(ConfigNode& node, const nlohmann::json& values, const std::string& source) {
  FieldReader reader(values, source);
  node.ReadFields(reader);
  const int latest = node.LatestVersion();
  if (latest <= 0) return;
  int stored = 0;
  reader.Read("version", stored);
  if (stored < latest) {
    node.UpgradeVersion(stored);
  } else if (stored > latest) {
    Log::WarningFormat("[ConfigStore] {0}: version {1} is newer than this build's version {2}; "
                       "fields this build does not know are ignored.",
                       source, stored, latest);
  }
  node.version = std::max(stored, latest);
}

std::shared_ptr<ConfigNode> LoadNode(const ConfigStore::NodeType& type,
                                     const std::filesystem::path& root) {
  std::filesystem::path file = root / (type.key + ".json");
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    file = root / (type.defaultAssetName + ".json");
    if (!std::filesystem::is_regular_file(file, error)) {
      if (!ExtensionFiles(root, type.key).empty()) {
        Log::WarningFormat("[ConfigStore] Extensions of the \"{0}\" node exist in {1} but the node "
                           "itself does not; add {0}.json.",
                           type.key, root.string());
      }
      return nullptr;
    }
  }
  std::optional<nlohmann::json> values = ReadJsonObject(file, type.key);
  if (!values) return nullptr;
  std::string source = file.string();
  for (const auto& extensionFile : ExtensionFiles(root, type.key)) {
    const std::optional<nlohmann::json> extensionValues = ReadJsonObject(extensionFile, type.key);
    if (!extensionValues) continue;
    const std::string fileName = extensionFile.filename().string();
    const std::string name =
        fileName.substr(type.key.size() + 5, fileName.size() - type.key.size() - 5 - 5);
    ConfigNodeExtension(type.key, name, *extensionValues).MergeTo(*values);
    source += " + " + extensionFile.filename().string();
  }
  std::shared_ptr<ConfigNode> node = type.create();
  ApplyValues(*node, *values, source);
  return node;
}

}  // namespace

void ConfigStore::RegisterNodeType(NodeType type) {
  StoreState& state = State();
  const std::lock_guard lock(state.mutex);
  for (auto& existing : state.types) {
    if (existing.key == type.key) {
      existing = std::move(type);
      state.nodes.erase(existing.key);
      return;
    }
  }
  state.types.push_back(std::move(type));
}

void ConfigStore::RegisterIfUnknown(std::type_index type, void (*registerType)(),
                                    std::string_view key) {
  {
    StoreState& state = State();
    const std::lock_guard lock(state.mutex);
    for (const auto& existing : state.types) {
      if (existing.key == key && existing.type == type) return;
    }
  }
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
    if (const auto found = state.nodes.find(key); found != state.nodes.end()) return found->second;
  }
  const std::optional<NodeType> type = FindType(key);
  if (!type) return nullptr;
  // Read without the lock: reading logs, and the logger's own creation reads a node.
  std::shared_ptr<ConfigNode> node = LoadNode(*type, Root());
  const std::lock_guard lock(state.mutex);
  // Another thread may have loaded the same node meanwhile; everyone shares the first.
  return state.nodes.try_emplace(std::string(key), std::move(node)).first->second;
}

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
  std::shared_ptr<ConfigNode> node = Get(key);
  const std::string source = "replaced values of \"" + std::string(key) + "\"";
  if (!node) {
    node = type->create();
    ApplyValues(*node, values, source);
    StoreState& state = State();
    const std::lock_guard lock(state.mutex);
    state.nodes[std::string(key)] = node;
    return;
  }
  type->resetToDefaults(*node);
  ApplyValues(*node, values, source);
  node->OnExternalUpdate.Invoke();
}

}  // namespace Velmora::Config
