/*
 * Lays an extension's values over a node's JSON in place, descending only where both sides hold an
 * object.
 */
#include "framework/core/config_node_extension.h"

namespace Velmora::Config {
namespace {

void Merge(nlohmann::json& target, const nlohmann::json& source) {
  if (target.is_object() && source.is_object()) {
    for (auto it = source.begin(); it != source.end(); ++it) {
      if (target.contains(it.key())) {
        Merge(target[it.key()], it.value());
      } else {
        target[it.key()] = it.value();
      }
    }
  } else if (target.is_array() && source.is_array()) {
    // [1, 2] extended by [2, 3] becomes [1, 2, 2, 3]; duplicates stay.
    for (const auto& item : source) target.push_back(item);
  } else {
    // Also taken when the kinds differ, so a null or a number replaces a whole object or list.
    target = source;
  }
}

}  // namespace

void ConfigNodeExtension::MergeTo(nlohmann::json& nodeValues) const { Merge(nodeValues, values_); }

}  // namespace Velmora::Config
