#pragma once
// The body of a POST to "api/event": the game's report that a house ad without an
// impression URL of its own was displayed.
//
//   {"tracking_idfa": "…", "tracking_idfv": "", "app_id": "<showing app>", "event_type": "display",
//    "placement_name": "default" | "banner" | "interstitial" | "rewarded",
//    "promoted_app_name": "…", "promoted_app_id": "…", "promoted_app_type": "…",
//    "url": "<click tracking URL>", "asset": "<creative URL>"}
//
// Texts may be null or left out except "event_type", "placement_name" and
// "promoted_app_id"; another event type, placement or a wrong type is a bad request.
#include <optional>
#include <string>
#include <string_view>

namespace houseads {

struct DisplayEvent {
  std::string trackingIdfa;
  std::string trackingIdfv;
  std::string appId;
  std::string eventType;
  std::string placementName;
  std::string promotedAppName;
  std::string promotedAppId;
  std::string promotedAppType;
  std::string url;
  std::string asset;
};

struct DisplayEventParse {
  std::optional<DisplayEvent> event;
  std::string error;
};

DisplayEventParse ParseDisplayEvent(std::string_view body);

}  // namespace houseads
