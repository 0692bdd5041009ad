#pragma once
// Values stored apart from a node that merge into it when the node is read: the file
// "<key>.ext.<name>.json" beside "<key>.json" extends the node with that key. Extensions
// merge in the order of their names.
//
// Merging: objects merge field by field (recursively), lists are appended (an extension adds
// category rules, say), any other value replaces the node's.
#include <string>

#include <nlohmann/json.hpp>

namespace Velmora::Config {

class ConfigNodeExtension {
 public:
  ConfigNodeExtension(std::string extendedKey, std::string name, nlohmann::json values)
      : extendedKey_(std::move(extendedKey)), name_(std::move(name)), values_(std::move(values)) {}

  // Key of the node type this extends.
  const std::string& ExtendedType() const { return extendedKey_; }
  const std::string& name() const { return name_; }
  const nlohmann::json& values() const { return values_; }

  // `nodeValues` is the node's stored JSON object, before its fields are read.
  void MergeTo(nlohmann::json& nodeValues) const;

 private:
  std::string extendedKey_;
  std::string name_;
  nlohmann::json values_;
};

}  // namespace Velmora::Config
