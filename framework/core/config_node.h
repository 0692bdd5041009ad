#pragma once
// Base of the typed configuration nodes. A node type is a struct deriving from ConfigNode with
//   static constexpr std::string_view Key = "logger";
//   static constexpr std::string_view DefaultAssetName = "Logger Config Node";
//   void ReadFields(FieldReader& reader) override;   // reader.Read("field", field) per field
// default-constructible and copy-assignable (the store resets a node to a fresh instance's
// values before reading replaced values into it). Nodes are read and replaced on the main
// thread.
#include "engine/core/event.h"
#include "framework/core/config_field_reader.h"

namespace Velmora::Config {

class ConfigNode {
 public:
  ConfigNode() = default;
  virtual ~ConfigNode() = default;
  // Copying a node copies its values, never who listens to it.
  ConfigNode(const ConfigNode& other) : version(other.version) {}
  ConfigNode& operator=(const ConfigNode& other) {
    version = other.version;
    return *this;
  }

  virtual void ReadFields(FieldReader& reader) = 0;

  // Versioned nodes answer their current format version (> 0). A stored node with a lower
  // "version" field gets UpgradeVersion(storedVersion) after its fields are read, and then
  // carries the current version. Unversioned nodes answer 0.
  virtual int LatestVersion() const { return 0; }
  virtual void UpgradeVersion(int /*fromVersion*/) {}

  // The stored format version ("version" field) after upgrading; 0 for unversioned nodes.
  int version = 0;

  // Raised after ConfigStore::Replace put new values into this very node.
  engine::Event<> OnExternalUpdate;
};

}  // namespace Velmora::Config
