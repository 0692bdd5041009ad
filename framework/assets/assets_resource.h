#pragma once
#include <string>
#include <vector>

#include "framework/assets/assets_resource_variant.h"
#include "framework/core/config_field_reader.h"

namespace Velmora::Assets {

// A configured resource: either one default variant or a list of variants to choose from.
struct AssetsResource {
  std::string identifier{};
  AssetsResourceVariant defaultVariant{};
  std::vector<AssetsResourceVariant> variants{};

  bool HasVariants() const { return !variants.empty(); }

  void ReadFields(Config::FieldReader& reader) {
    reader.Read("identifier", identifier);
    reader.Read("defaultVariant", defaultVariant);
    reader.Read("variants", variants);
  }
};

}  // namespace Velmora::Assets
