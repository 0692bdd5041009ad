#pragma once
#include <string>

#include "framework/core/config_field_reader.h"

namespace Velmora::Assets {

// A server of configured resources. An empty url means "none".
struct AssetsServerConfig {
  std::string url{};

  void ReadFields(Config::FieldReader& reader) { reader.Read("url", url); }
};

}  // namespace Velmora::Assets
