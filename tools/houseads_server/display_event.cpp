/*
 * Turns the body of a display report into a DisplayEvent or an error text, without throwing on
 * malformed JSON. All known fields are copied through one table first, and the rules for the
 * required ones are applied afterwards, so a wrong type is reported before a missing value. The
 * first fault ends the parse.
 */
#include "tools/houseads_server/display_event.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

namespace houseads {
namespace {

using nlohmann::json;

// The creative and click URLs are the longest texts; the server's own are far shorter.
constexpr std::size_t kMaxText = 2048;

constexpr std::array<const char*, 4> kPlacements = {"default", "banner", "interstitial", "rewarded"};

}  // namespace

DisplayEventParse ParseDisplayEvent(std::string_view text) {
  DisplayEventParse result;
  // The last argument turns exceptions off; a syntax error gives a discarded value instead, which
  // is tested next.
  const json body = json::parse(text, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    result.error = "the body must be a JSON object";
    return result;
  }
  DisplayEvent event;
  // The pointers refer to the local event, so it may be moved into the result only after this
  // table has been used.
  const std::pair<const char*, std::string*> fields[] = {
      {"tracking_idfa", &event.trackingIdfa},   {"tracking_idfv", &event.trackingIdfv},
      {"app_id", &event.appId},                 {"event_type", &event.eventType},
      {"placement_name", &event.placementName}, {"promoted_app_name", &event.promotedAppName},
      {"promoted_app_id", &event.promotedAppId}, {"promoted_app_type", &event.promotedAppType},
      {"url", &event.url},                      {"asset", &event.asset},
  };
  for (const auto& [key, out] : fields) {
    const auto it = body.find(key);
    // Null and missing both leave the field empty. For the required fields, the checks after the
    // loop then refuse the empty text.
    if (it == body.end() || it->is_null()) continue;
    // The size counts bytes, not characters: 2048 pass, 2049 do not.
    if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxText) {
      result.error = std::string("\"") + key + "\" must be a text of at most 2048 bytes or null";
      return result;
    }
    *out = it->get<std::string>();
  }
  if (event.eventType != "display") {
    result.error = "\"event_type\" must be \"display\"";
    return result;
  }
  if (std::none_of(kPlacements.begin(), kPlacements.end(), [&](const char* p) { return event.placementName == p; })) {
    result.error = "\"placement_name\" must be \"default\", \"banner\", \"interstitial\" or \"rewarded\"";
    return result;
  }
  if (event.promotedAppId.empty()) {
    result.error = "\"promoted_app_id\" is missing or empty";
    return result;
  }
  // Set only here, so an event is present exactly when there is no error.
  result.event = std::move(event);
  return result;
}

}  // namespace houseads
