#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "framework/core/severity.h"

namespace Velmora::FilteredLogger {

// A per-category rule: which severities pass and from which priority on.
struct CategoryConfig {
  std::string category{};
  int logTypeFilter = kAcceptAllTypeFilter;
  std::uint32_t minimumPriority = kDefaultPriority;
  // Authoring flag of the configuration editor; the filter ignores it.
  bool readOnlyCategory = false;

  // Mask with Info, Warning and Error set as the flags say.
  static constexpr int EvaluateSeverityFilter(bool info, bool warning, bool error) {
    return (info ? static_cast<int>(Severity::Info) : 0) |
           (warning ? static_cast<int>(Severity::Warning) : 0) |
           (error ? static_cast<int>(Severity::Error) : 0);
  }
  // Flags in the order info, warning, error; missing flags count as off.
  static int EvaluateSeverityFilter(std::span<const bool> flags) {
    return EvaluateSeverityFilter(flags.size() > 0 && flags[0], flags.size() > 1 && flags[1],
                                  flags.size() > 2 && flags[2]);
  }

  friend bool operator==(const CategoryConfig&, const CategoryConfig&) = default;
};

}  // namespace Velmora::FilteredLogger
