#pragma once
// The "logger" configuration node, and at the same time the logger configuration it
// describes. This build runs with the release settings.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/build_filter_settings.h"
#include "framework/core/category_group.h"
#include "framework/core/config_node.h"
#include "framework/core/i_logger_output_config.h"

namespace Velmora::FilteredLogger {

class LoggerConfiguratorConfigNode final : public Config::ConfigNode, public ILoggerOutputConfig {
 public:
  static constexpr std::string_view Key = "logger";
  static constexpr std::string_view DefaultAssetName = "Logger Config Node";

  BuildFilterSettings releaseBuildFilterSettings{};
  BuildFilterSettings devBuildFilterSettings{};
  BuildFilterSettings editorFilterSettings{};
  CategoryGroup predefinedCategories{};
  std::vector<CategoryConfig> customCategories{};
  std::vector<CategoryGroup> groupedCategories{};

  const BuildFilterSettings& CurrentSettings() const { return releaseBuildFilterSettings; }

  void ReadFields(Config::FieldReader& reader) override;

  // Predefined, then custom, then each group's rules in order; built on first use after the
  // values were (re)read.
  std::vector<CategoryConfig> Categories() const override;
  int TypeFilter() const override { return CurrentSettings().typeFilter; }
  std::string OutputProviderType() const override { return CurrentSettings().outputType; }
  bool DisableBuiltInOutput() const override { return true; }

 private:
  mutable std::optional<std::vector<CategoryConfig>> allCategories_;
};

}  // namespace Velmora::FilteredLogger
