#pragma once
// Typed configuration nodes read by key. A node is the JSON file "<key>.json" (or, when that
// is missing, "<DefaultAssetName>.json") under the store's root, merged with its extension
// files "<key>.ext.<name>.json" (see ConfigNodeExtension) and read field by field into the
// node type registered for the key. The root is "<packaged files>/config" unless SetRoot
// moves it; the build copies content/config there.
//
// A node without a file reads as absent (null), and so does a file that is not a JSON object:
// a syntax error, a number beyond the range of a double, objects and lists nested deeper than
// 64 levels (logged as one error naming the file and the field). An extension file with such a
// fault is left out. Nodes are loaded on first use and then shared: every caller gets the same
// instance until SetRoot or ClearCache; a node's faults are logged once, when it is first
// loaded.
//
// Threads: Get may be called from any thread. Replace and the nodes' values belong to the
// main thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/config_node.h"

namespace Velmora::Config {

class ConfigStore {
 public:
  struct NodeType {
    std::string key;
    std::string defaultAssetName;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<ConfigNode>()> create;
    // Puts a fresh instance's values into an existing node of this type.
    std::function<void(ConfigNode&)> resetToDefaults;
  };

  // A second registration of a key replaces the first.
  template <class TNode>
  static void RegisterNodeType() {
    static_assert(std::is_base_of_v<ConfigNode, TNode>, "a node type derives from ConfigNode");
    RegisterNodeType(NodeType{
        std::string(TNode::Key), std::string(TNode::DefaultAssetName), typeid(TNode),
        [] { return std::make_shared<TNode>(); },
        [](ConfigNode& node) { static_cast<TNode&>(node) = TNode{}; }});
  }
  static void RegisterNodeType(NodeType type);
  // In registration order.
  static std::vector<NodeType> NodeTypes();

  // Both forget loaded nodes.
  static void SetRoot(std::filesystem::path root);
  static void UseDefaultRoot();
  static std::filesystem::path Root();
  // Forgets loaded nodes; the next Get reads the files again (into new instances).
  static void ClearCache();

  template <class TNode>
  static std::shared_ptr<TNode> Get() {
    RegisterIfUnknown(typeid(TNode), [] { RegisterNodeType<TNode>(); }, TNode::Key);
    return std::dynamic_pointer_cast<TNode>(Get(TNode::Key));
  }
  // Null for an unknown key or an absent node.
  static std::shared_ptr<ConfigNode> Get(std::string_view key);

  // Replaces the values of the node with this key at run time: the node is reset to its
  // defaults, `values` (a JSON object, read like a file, without extensions) is read into the
  // same instance, and its OnExternalUpdate is raised. An absent node is created. Throws
  // std::invalid_argument for an unknown key or values that are not an object.
  static void Replace(std::string_view key, const nlohmann::json& values);

 private:
  static void RegisterIfUnknown(std::type_index type, void (*registerType)(), std::string_view key);
};

template <class TNode>
struct ConfigNodeRegistration {
  ConfigNodeRegistration() { ConfigStore::RegisterNodeType<TNode>(); }
};

}  // namespace Velmora::Config
