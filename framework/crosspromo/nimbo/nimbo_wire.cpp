/*
 * Turns the request structs into JSON text and the server's answer back into structs, and supplies
 * the placement names and URLs that go with them. ParseQueueResponse checks the outer shape, then
 * Elements reads each unit's array through Text and Object, which carry a dotted path so that an
 * error names the exact field. Missing or null fields read as empty, but one value of a wrong type
 * throws and rejects the whole answer. Nothing is kept between calls.
 */
#include "framework/crosspromo/nimbo/nimbo_wire.h"

#include <nlohmann/json.hpp>

#include "engine/platform/json_reader.h"
#include "framework/core/utf8_text.h"

#include "framework/crosspromo/ad_unit_name.h"

namespace Velmora::CrossPromo::Nimbo {
namespace {

using nlohmann::json;

// Indent -1 gives the compact form. With the replace handler, bytes that are not UTF-8 become
// U+FFFD; the library's default would throw, and one odd character in a name would lose the whole
// body.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// `where` is the path up to the key, with its closing dot, or empty at the top level. Numbers are
// not converted: an app_id of 12 in the first banner throws with "ad_units.banner[0].app_id" is
// number, not text.
std::string Text(const json& object, const char* key, const std::string& where) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return {};
  if (!found->is_string()) throw QueueResponseError("\"" + where + key + "\" is " + found->type_name() + ", not text");
  return found->get<std::string>();
}

// The result points into `parent`, so it is valid only while that document lives unchanged. Null
// stands for both a missing key and a JSON null.
const json* Object(const json& parent, const char* key, const std::string& where) {
  auto found = parent.find(key);
  if (found == parent.end() || found->is_null()) return nullptr;
  if (!found->is_object()) throw QueueResponseError("\"" + where + key + "\" is " + found->type_name() + ", not an object");
  return &*found;
}

// Keeps "no array" apart from "empty array": a missing or null key gives nullopt, while [] gives
// an empty vector. A bad item throws, so a partly read list is never returned.
std::optional<std::vector<QueueResponseElement>> Elements(const json& units, const char* key) {
  auto found = units.find(key);
  if (found == units.end() || found->is_null()) return std::nullopt;
  const std::string where = std::string("ad_units.") + key;
  if (!found->is_array()) throw QueueResponseError("\"" + where + "\" is " + found->type_name() + ", not an array");
  std::vector<QueueResponseElement> elements;
  elements.reserve(found->size());
  for (std::size_t index = 0; index < found->size(); ++index) {
    const json& item = (*found)[index];
    const std::string at = where + "[" + std::to_string(index) + "].";
    if (!item.is_object()) throw QueueResponseError("\"" + where + "[" + std::to_string(index) + "]\" is not an object");
    QueueResponseElement element;
    element.appId = Text(item, "app_id", at);
    element.appName = Text(item, "app_name", at);
    element.clickUrl = Text(item, "click_url", at);
    element.impressionUrl = Text(item, "impression_url", at);
    element.mediaType = Text(item, "app_type", at);
    // Without an "assets" object the element is still kept, with its four asset strings empty.
    if (const json* assets = Object(item, "assets", at)) {
      const std::string in = at + "assets.";
      element.assets.standard = Text(*assets, "standard", in);
      element.assets.ipad = Text(*assets, "ipad", in);
      element.assets.video = Text(*assets, "video", in);
      element.assets.html = Text(*assets, "html", in);
    }
    elements.push_back(std::move(element));
  }
  return elements;
}

}  // namespace

std::string QueuePayload::ToJson() const {
  return Dump(json{{"idfa", idfa},
                   {"idfv", idfv},
                   {"app_id", appId},
                   {"device_region", regionCode},
                   {"device_language", deviceLanguage},
                   {"ad_units", adUnits}});
}

std::optional<QueueResponse> ParseQueueResponse(std::string_view body) {
  // An empty or blank body reads as no object, as the server's null does.
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
  // Bounded nesting: the answer comes from outside.
  engine::JsonReadResult<json> read = engine::JsonReader::Parse(body);
  // The reader quotes the offending bytes, which need not be UTF-8.
  if (!read.ok()) throw QueueResponseError("the queue response is not JSON: " + Utility::Utf8Text::Sanitize(read.error));
  // A reference into `read`, as is `units` below, so `read` has to stay in scope until the last
  // element is copied out.
  const json& parsed = *read.document;
  if (parsed.is_null()) return std::nullopt;
  if (!parsed.is_object()) throw QueueResponseError(std::string("the queue response is ") + parsed.type_name() + ", not an object");
  QueueResponse response;
  response.appId = Text(parsed, "app", "");
  const json* units = Object(parsed, "ad_units", "");
  if (units == nullptr) throw QueueResponseError("the queue response has no \"ad_units\" object");
  response.queueAdUnits.banners = Elements(*units, "banner");
  response.queueAdUnits.interstitials = Elements(*units, "interstitial");
  response.queueAdUnits.rewarded = Elements(*units, "rewarded");
  // In the answer the embedded square's list is under "video", although PlacementNameOf calls the
  // same unit "default".
  response.queueAdUnits.embeddedSquares = Elements(*units, "video");
  return response;
}

std::string EventPayload::ToJson() const {
  return Dump(json{{"tracking_idfa", idfa},
                   {"tracking_idfv", idfv},
                   {"app_id", appId},
                   {"event_type", eventType},
                   {"placement_name", adUnitType},
                   {"promoted_app_name", promotedAppName},
                   {"promoted_app_id", promotedAppId},
                   {"promoted_app_type", promotedAppType},
                   {"url", clickTrackingUrl},
                   {"asset", assetUrl}});
}

std::string PlacementNameOf(AdUnit adUnit) {
  switch (adUnit) {
    case AdUnit::EmbeddedSquare: return "default";
    case AdUnit::Banner: return "banner";
    case AdUnit::Interstitial: return "interstitial";
    case AdUnit::Rewarded: return "rewarded";
  }
  // Reached only by a value that matches no case, such as an integer cast to AdUnit. With no
  // default label, a compiler can still warn when a new enumerator is left out.
  throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'adUnit') Actual value was " +
                          ToString(adUnit) + ".");
}

std::string WithPath(std::string_view base, std::string_view path) {
  const std::size_t scheme = base.find("://");
  if (scheme == std::string_view::npos || scheme == 0) return {};
  const std::size_t authorityEnd = base.find_first_of("/?#", scheme + 3);
  std::string url(base.substr(0, authorityEnd));
  url += '/';
  url += path;
  return url;
}

}  // namespace Velmora::CrossPromo::Nimbo
