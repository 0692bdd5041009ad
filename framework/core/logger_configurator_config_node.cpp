/*
 * Fills the node's settings and category rules from a reader and flattens the three category
 * sources into one rule list, cached until the next read.
 */
#include "framework/core/logger_configurator_config_node.h"

#include "framework/core/config_store.h"

namespace Velmora::FilteredLogger {
namespace {
const Config::ConfigNodeRegistration<LoggerConfiguratorConfigNode> kRegistration;
}

void LoggerConfiguratorConfigNode::ReadFields(Config::FieldReader& reader) {
  reader.Read("releaseBuildFilterSettings", releaseBuildFilterSettings);
  reader.Read("devBuildFilterSettings", devBuildFilterSettings);
  reader.Read("editorFilterSettings", editorFilterSettings);
  reader.Read("predefinedCategories", predefinedCategories);
  reader.Read("customCategories", customCategories);
  reader.Read("groupedCategories", groupedCategories);
  // Drops the flattened list, which would otherwise keep serving rules from before this read.
  allCategories_.reset();
}

std::vector<CategoryConfig> LoggerConfiguratorConfigNode::Categories() const {
  if (!allCategories_) {
    // Source order matters to the logger: for a category listed twice, a predefined rule wins over
    // a custom one.
    std::vector<CategoryConfig> all = predefinedCategories.categories;
    all.insert(all.end(), customCategories.begin(), customCategories.end());
    for (const auto& group : groupedCategories) {
      all.insert(all.end(), group.categories.begin(), group.categories.end());
    }
    allCategories_ = std::move(all);
  }
  return *allCategories_;
}

}  // namespace Velmora::FilteredLogger
