/*
 * Reads four keys into the CategoryConfig fields of the same names through a free function, so the
 * struct's own header needs no reader include.
 */
#pragma once
// Reading CategoryConfig records from configuration nodes.
#include "framework/core/category_config.h"
#include "framework/core/config_field_reader.h"

namespace Velmora::FilteredLogger {

inline void ReadFields(Config::FieldReader& reader, CategoryConfig& config) {
  reader.Read("category", config.category);
  reader.Read("logTypeFilter", config.logTypeFilter);
  reader.Read("minimumPriority", config.minimumPriority);
  reader.Read("readOnlyCategory", config.readOnlyCategory);
}

}  // namespace Velmora::FilteredLogger
