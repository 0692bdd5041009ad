/*
 * Turns ad displays, fills and failures into analytics events and keeps a stored count of
 * displays. Displays and fills are logged at once, while a failure goes through a coroutine that
 * first tests the connection. Banners are turned away at the start of each ad method.
 */
#include "sdk/analytics/analytics_tracker.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/debug.h"
#include "engine/platform/device/system_services.h"
#include "engine/platform/http/http.h"
#include "engine/platform/player_prefs.h"
#include "sdk/analytics/firebase_binding.h"
#include "sdk/luma_sdk_configuration.h"

namespace Tarnwell::HyperCasual {

void AnalyticsTracker::TrackDisplay(AdType adType, const std::string& placement) {
  if (adType == AdType::banner) return;
  FirebaseBinding::LogEvent("ad", {{"ad_type", AdTypeName(adType)}, {"ad_location", placement}});
  if (adType == AdType::rewarded) FirebaseBinding::LogEvent("ad_video", {{"ad_location", placement}});
  // Interstitials and rewarded videos share this count, which survives restarts. It grows by one
  // per display, so an exact match is enough: the fifth sends "ads_5", the sixth nothing.
  const int count = engine::PlayerPrefs::GetInt(kDisplayedAdsCountKey, 0) + 1;
  engine::PlayerPrefs::SetInt(kDisplayedAdsCountKey, count);
  if (std::find(std::begin(kTrackedNumbers), std::end(kTrackedNumbers), count) != std::end(kTrackedNumbers)) {
    FirebaseBinding::LogEvent("ads_" + std::to_string(count));
  }
}

void AnalyticsTracker::TrackFill(AdType adType) {
  if (adType == AdType::banner) return;
  FirebaseBinding::LogEvent("ad_fill", {{"ad_type", AdTypeName(adType)}});
}

void AnalyticsTracker::TrackAdFail(AdType adType, const std::string& placement) {
  if (adType == AdType::banner) return;
  StartCoroutine(SendAdFailWhenOnline(adType, placement));
}

// The placement is taken by value because the coroutine resumes after the caller's string may be
// gone.
engine::Routine AnalyticsTracker::SendAdFailWhenOnline(AdType adType, std::string placement) {
  co_await engine::WaitForEndOfFrame{};
  const std::optional<std::string> url = LumaSDKConfiguration::Find(kConnectivityCheckUrlKey);
  if (!url || url->empty()) {
    engine::Debug::LogWarning("No internet connection");
    co_return;
  }
  // The routine ends with this component, so nothing below runs after it is destroyed.
  const engine::HttpResult result = co_await engine::Http::SendAsync(engine::HttpRequest::Get(*url));
  if (!result.ok()) {
    engine::Debug::LogWarning("No internet connection");
    co_return;
  }
  FirebaseBinding::LogEvent("ad_fail", {{"ad_type", AdTypeName(adType)}, {"ad_location", placement}});
}

void AnalyticsTracker::TrackNoTablet() {
  // A device whose screen cannot be measured counts as no tablet, so it sends the event too.
  if (!IsTablet()) FirebaseBinding::LogEventOnce("no_tablet");
}

bool AnalyticsTracker::IsTablet() {
  try {
    const engine::DeviceDisplayMetrics metrics = engine::SystemServices::GetDisplayMetrics();
    // Written as negated comparisons so that NaN is refused along with zero and negative
    // densities.
    if (!(metrics.xdpi > 0.0f) || !(metrics.ydpi > 0.0f)) return false;
    // Pixels divided by density give inches: 2560 by 1600 at 320 dpi is 8 by 5, a diagonal of
    // about 9.4, so a tablet.
    const double height = metrics.heightPixels / static_cast<double>(metrics.ydpi);
    const double width = metrics.widthPixels / static_cast<double>(metrics.xdpi);
    return std::sqrt(height * height + width * width) >= kTabletDiagonalInches;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace Tarnwell::HyperCasual
