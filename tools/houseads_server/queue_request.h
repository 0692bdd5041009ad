#pragma once
// The body of a POST to "api/queue", checked. The game sends compact JSON:
//
//   {"idfa": "…", "idfv": "", "app_id": "com.StudioPennow.Marudo3D", "device_region": "KR",
//    "device_language": "ko", "ad_units": ["banner", "video", "interstitial", "rewarded"]}
//
// Texts the game leaves empty may come as null or be left out; "app_id" and "ad_units" may
// not. Anything else (not an object, a wrong type, an unknown or repeated unit, more units
// than exist, an oversized text) is a bad request, answered 400 with the reason.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace houseads {

struct QueueRequest {
  std::string idfa;
  std::string idfv;
  std::string appId;
  std::string deviceRegion;
  std::string deviceLanguage;
  std::vector<std::string> adUnits;  // wire names, in the order asked
};

struct QueueRequestParse {
  std::optional<QueueRequest> request;
  std::string error;  // why not, when request is empty
};

QueueRequestParse ParseQueueRequest(std::string_view body);

}  // namespace houseads
