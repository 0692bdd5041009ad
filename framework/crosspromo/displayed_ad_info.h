#pragma once
#include <string>

#include "framework/crosspromo/ad_data.h"

namespace Velmora::CrossPromo {

// An ad on screen, as the impression and click targets see it.
struct DisplayedAdInfo {
  std::string placementIdentifier{};
  std::string creationId{};
  std::string promotedAppId{};
  std::string promotedAppName{};
  std::string clickTrackingUrl{};
  std::string impressionTrackingUrl{};
  std::string promotedMediaType{};

  static DisplayedAdInfo From(const AdData& ad, const std::string& placement) {
    return DisplayedAdInfo{placement, ad.creationId, ad.internalIdentifier, ad.name, ad.clickUrl, ad.impressionUrl,
                           ad.mediaType};
  }
};

}  // namespace Velmora::CrossPromo
