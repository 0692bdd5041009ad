#pragma once
#include <string>

#include "framework/core/config_field_reader.h"
#include "framework/core/severity.h"

namespace Velmora::FilteredLogger {

// Logger settings for one kind of build.
struct BuildFilterSettings {
  // Registered name of the output class.
  std::string outputType = "EngineOutput";
  int typeFilter = kAcceptAllTypeFilter;
  bool autogenerateCategories = true;

  void ReadFields(Config::FieldReader& reader) {
    reader.Read("outputType", outputType);
    reader.Read("typeFilter", typeFilter);
    reader.Read("autogenerateCategories", autogenerateCategories);
  }
};

}  // namespace Velmora::FilteredLogger
