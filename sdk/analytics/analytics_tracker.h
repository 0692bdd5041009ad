#pragma once
// Ad analytics: displays, fills and failures of interstitials and rewarded videos (banners
// are never counted), the display-count milestones and the once-only "no_tablet" event. On
// the SDK's child object "AnalyticsTracker".
//
// Before an "ad_fail" the tracker checks the connection with a GET to the address in the
// local SDK configuration's "connectivity_check_url"; without that setting, or when the GET
// fails, the event is dropped with the warning "No internet connection".
//
// Main thread only.
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"
#include "sdk/analytics/ad_type.h"

namespace Tarnwell::HyperCasual {

class AnalyticsTracker final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "AnalyticsTracker";
  static constexpr const char* kDisplayedAdsCountKey = "luma_displayed_ads_count";
  static constexpr const char* kConnectivityCheckUrlKey = "connectivity_check_url";
  static constexpr int kTrackedNumbers[] = {5, 10, 25, 50, 75, 100, 200};
  static constexpr double kTabletDiagonalInches = 7.0;

  void TrackDisplay(AdType adType, const std::string& placement);
  void TrackFill(AdType adType);
  void TrackAdFail(AdType adType, const std::string& placement);
  void TrackNoTablet();
  static bool IsLimitedAdTracking() { return false; }
  static bool IsTablet();

 private:
  engine::Routine SendAdFailWhenOnline(AdType adType, std::string placement);
};

}  // namespace Tarnwell::HyperCasual
