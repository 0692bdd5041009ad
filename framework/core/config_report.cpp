/*
 * Empties the report into the log, choosing the level by each entry's flag.
 */
#include "framework/core/config_report.h"

#include "framework/core/log.h"

namespace Velmora::Config {

void ConfigReport::Flush() {
  // Taking the list first keeps the loop valid if logging adds entries to this report.
  std::vector<std::pair<bool, std::string>> entries = std::move(entries_);
  entries_.clear();
  for (const auto& [isError, text] : entries) {
    if (isError) {
      VLOG_ERROR(text);
    } else {
      VLOG_WARNING(text);
    }
  }
}

}  // namespace Velmora::Config
