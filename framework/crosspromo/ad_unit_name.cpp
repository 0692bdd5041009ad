/*
 * Turns an ad unit into text for logs and error messages and checks its numeric range; both
 * functions accept values outside the enumeration.
 */
#include "framework/crosspromo/ad_unit_name.h"

namespace Velmora::CrossPromo {

std::string ToString(AdUnit adUnit) {
  switch (adUnit) {
    case AdUnit::EmbeddedSquare: return "EmbeddedSquare";
    case AdUnit::Banner: return "Banner";
    case AdUnit::Interstitial: return "Interstitial";
    case AdUnit::Rewarded: return "Rewarded";
  }
  return std::to_string(static_cast<int>(adUnit));
}

bool IsDefined(AdUnit adUnit) {
  const int value = static_cast<int>(adUnit);
  return value >= 0 && value <= 3;
}

}  // namespace Velmora::CrossPromo
