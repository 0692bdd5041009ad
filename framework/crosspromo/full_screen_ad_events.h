#pragma once
// The events the interstitial and the rewarded web views report, as their controllers route
// them: "shown" with a flag, "click", and "hidden" with the unit's own ending.
#include <functional>
#include <memory>
#include <string>

#include "framework/core/log.h"
#include "framework/crosspromo/native_event_data.h"

namespace Velmora::CrossPromo {

// unitName ("interstitial", "rewarded") names the unit in the log lines; hidden ends the ad.
template <class TAd>
void HandleFullScreenAdEvent(const std::shared_ptr<TAd>& ad, const std::string& adId, const std::string& eventId,
                             const std::string& data, const std::string& unitName,
                             const std::function<void(TAd&)>& hidden) {
  const auto gone = [&](const char* event) {
    Log::Warning(std::string("Received ") + event + " event for " + unitName + " which is no longer available.");
  };
  if (eventId == "shown") {
    if (!ad) return gone("an 'executed'");
    ad->Executed(ParseNativeBool(data).value_or(false));
  } else if (eventId == "click") {
    if (!ad) return gone("a 'clicked'");
    ad->Click();
  } else if (eventId == "hidden") {
    if (!ad) return gone("a 'hidden'");
    hidden(*ad);
  } else {
    Log::Error("[CP] Unrecognized ad event " + eventId + " for " + unitName + " with id " + adId + " and data: " + data);
  }
}

}  // namespace Velmora::CrossPromo
