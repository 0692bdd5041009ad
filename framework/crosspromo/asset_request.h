#pragma once
// One file of the download manager: the ads waiting for it share it. Distinct from the
// remote assets service's own request type.
#include <memory>
#include <string>
#include <vector>

#include "framework/crosspromo/ad_data.h"

namespace Velmora::CrossPromo {

struct AssetRequest {
  std::string remoteUrl{};
  // Full path once downloaded; stays empty after a failed download.
  std::string localUrl{};
  bool isContent = false;
  bool isBeingDownloaded = false;
  // Started and ended without a file; not tried again while the service runs.
  bool failed = false;
  // The same ad may wait more than once.
  std::vector<std::shared_ptr<AdData>> elements{};
};

}  // namespace Velmora::CrossPromo
