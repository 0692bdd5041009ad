#pragma once
#include <string>

#include "framework/crosspromo/ad_data.h"

namespace Velmora::CrossPromo {

struct AdFilterArgs {
  std::string bundleId{};
  std::string numericId{};
  std::string advertisingIdentifier{};
  std::string idfv{};
  std::string name{};

  // Queued ads know only their package name, so it stands for both store identifiers.
  static AdFilterArgs From(const AdData& ad) {
    return AdFilterArgs{ad.internalIdentifier, ad.internalIdentifier, {}, {}, ad.name};
  }
};

}  // namespace Velmora::CrossPromo
