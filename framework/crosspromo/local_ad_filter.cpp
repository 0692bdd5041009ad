/*
 * Treats a launch intent for the ad's bundle id as proof of installation; an exception counts as
 * not installed.
 */
#include "framework/crosspromo/local_ad_filter.h"

#include "engine/platform/device/system_services.h"

namespace Velmora::CrossPromo {

bool LocalAdFilter::CanShowAd(const AdFilterArgs& args) {
  try {
    return !engine::SystemServices::GetLaunchIntentForPackage(args.bundleId).has_value();
  } catch (...) {
    return true;
  }
}

}  // namespace Velmora::CrossPromo
