#pragma once
#include <string>
#include <vector>

#include "framework/core/category_config_fields.h"

namespace Velmora::FilteredLogger {

// A named set of category rules. The two flags only guide the configuration editor.
struct CategoryGroup {
  bool disableNameChanges = false;
  bool disableCategoriesChanges = false;
  std::string name{};
  std::vector<CategoryConfig> categories{};

  void ReadFields(Config::FieldReader& reader) {
    reader.Read("disableNameChanges", disableNameChanges);
    reader.Read("disableCategoriesChanges", disableCategoriesChanges);
    reader.Read("name", name);
    reader.Read("categories", categories);
  }
};

}  // namespace Velmora::FilteredLogger
