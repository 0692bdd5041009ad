#pragma once
// The server's answer to a checked queue request: for each unit asked for, the catalogue's
// apps that offer it, in catalogue order, leaving out the asking app itself:
//
//   {"app": "<asking app>", "ad_units": {"banner": [element…], "video": […], …}}
//
// with an element per app: "app_id", "app_name", "app_type", "click_url", "impression_url"
// (empty for apps without impression tracking) and "assets" by unit — banner: "standard"
// and "ipad" pictures; video (the embedded square): "video"; interstitial and rewarded:
// "html" (the host page, one for both) and "video". Every URL is under baseUrl, the server's own address.
//
// No ad for any unit asked: no answer at all (the server says 204).
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/houseads_server/house_ads_catalogue.h"
#include "tools/houseads_server/queue_request.h"

namespace houseads {

// The paths the answer's URLs point at; the server routes them.
namespace paths {
inline constexpr std::string_view kMedia = "/media/";            // + app id + "/" + file
inline constexpr std::string_view kPages = "/pages/";            // + page file
inline constexpr std::string_view kClick = "/track/click/";      // + unit + "/" + app id
inline constexpr std::string_view kImpression = "/track/impression/";  // + unit + "/" + app id
}  // namespace paths

// The files made at build time in each app's media folder.
namespace media {
inline constexpr std::string_view kBannerStandard = "banner_standard.png";  // 320 × 50
inline constexpr std::string_view kBannerIpad = "banner_ipad.png";          // 728 × 90
inline constexpr std::string_view kSquareVideo = "square.mp4";              // 360 × 360
inline constexpr std::string_view kPortraitVideo = "portrait.mp4";          // 540 × 960
}  // namespace media

struct QueueAnswer {
  nlohmann::ordered_json body;
  std::map<std::string, int> counts;  // ads per unit asked
};

std::optional<QueueAnswer> AnswerQueue(const QueueRequest& request, const HouseAdsCatalogue& catalogue,
                                       std::string_view baseUrl);

}  // namespace houseads
