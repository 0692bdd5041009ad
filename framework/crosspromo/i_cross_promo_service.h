#pragma once
// The house-ad source the SDK's ad mechanisms fall back to or rotate with. The service
// registers under this interface so the SDK needs nothing else of cross-promotion.
#include <memory>
#include <string>

#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/i_ad.h"

namespace Velmora::CrossPromo {

class ICrossPromoService {
 public:
  virtual ~ICrossPromoService() = default;

  // The next ready ad of the unit's default placement, or null when none is ready.
  virtual std::shared_ptr<IAd> GetAd(AdUnit adUnit) = 0;
  virtual std::shared_ptr<IAd> GetAd(AdUnit adUnit, const std::string& placement) = 0;
};

}  // namespace Velmora::CrossPromo
