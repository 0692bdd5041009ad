/*
 * Builds the answer by walking the asked units and, within each, the catalogue, with one element
 * per matching app and a count kept alongside for the log. Join forms the URLs from the server's
 * address and the path constants, and Assets picks the files that suit the unit.
 */
#include "tools/houseads_server/queue_answer.h"

namespace houseads {
namespace {

using nlohmann::ordered_json;

// "/track/click/", "video" and "com.example.game" give base +
// "/track/click/video/com.example.game"; an empty b adds no slash, as "fullscreen.html" needs.
std::string Join(std::string_view base, std::string_view path, std::string_view a, std::string_view b = {}) {
  std::string url(base);
  url += path;
  url += a;
  if (!b.empty()) {
    url += '/';
    url += b;
  }
  return url;
}

ordered_json Assets(const std::string& unit, const PromotedApp& app, std::string_view base) {
  const auto file = [&](std::string_view name) { return Join(base, paths::kMedia, app.appId, name); };
  if (unit == "banner") return {{"standard", file(media::kBannerStandard)}, {"ipad", file(media::kBannerIpad)}};
  if (unit == "video") return {{"video", file(media::kSquareVideo)}};
  // Reached by any unit other than banner and video, so a new unit would get the full-screen pair
  // unless it has its own case above.
  return {{"html", Join(base, paths::kPages, "fullscreen.html")}, {"video", file(media::kPortraitVideo)}};
}

}  // namespace

std::optional<QueueAnswer> AnswerQueue(const QueueRequest& request, const HouseAdsCatalogue& catalogue,
                                       std::string_view baseUrl) {
  QueueAnswer answer;
  ordered_json units = ordered_json::object();
  int total = 0;
  for (const std::string& unit : request.adUnits) {
    ordered_json elements = ordered_json::array();
    for (const PromotedApp& app : catalogue.apps()) {
      if (app.appId == request.appId || !app.Offers(unit)) continue;
      elements.push_back({
          {"app_id", app.appId},
          {"app_name", app.appName},
          {"click_url", Join(baseUrl, paths::kClick, unit, app.appId)},
          {"impression_url", app.impressionTracking ? Join(baseUrl, paths::kImpression, unit, app.appId) : ""},
          {"app_type", app.appType},
          {"assets", Assets(unit, app, baseUrl)},
      });
    }
    // The size must be read before elements is moved from below. A unit without ads keeps an empty
    // list and a count of 0 as long as another unit has one.
    answer.counts[unit] = static_cast<int>(elements.size());
    total += static_cast<int>(elements.size());
    units[unit] = std::move(elements);
  }
  if (total == 0) return std::nullopt;
  answer.body = {{"app", request.appId}, {"ad_units", std::move(units)}};
  return answer;
}

}  // namespace houseads
