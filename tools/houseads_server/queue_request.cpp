/*
 * Turns the raw body of a queue request into a QueueRequest, or into one reason for refusing it.
 * The checks run in a fixed order, from JSON syntax through the texts to the unit list, and the
 * first failure returns at once. Fields gather in a local request that moves into the result only
 * after the last check, so a refused body never yields a half-filled request.
 */
#include "tools/houseads_server/queue_request.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "tools/houseads_server/promoted_app.h"

namespace houseads {
namespace {

using nlohmann::json;

// Longer than any identifier, code or package name the game sends.
constexpr std::size_t kMaxText = 256;

// Null and absent read as empty; false when the value is there but no usable text.
bool OptionalText(const json& body, const char* key, std::string& out, std::string& error) {
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("\"") + key + "\" must be a text or null";
    return false;
  }
  out = it->get<std::string>();
  // Counts bytes, not characters: 256 pass and 257 fail. `out` is already overwritten by then,
  // which does no harm because the caller drops its request on false.
  if (out.size() > kMaxText) {
    error = std::string("\"") + key + "\" is longer than 256 bytes";
    return false;
  }
  return true;
}

}  // namespace

QueueRequestParse ParseQueueRequest(std::string_view text) {
  QueueRequestParse result;
  // With exceptions turned off, bad syntax or an empty body gives a discarded value instead of a
  // throw.
  json body = json::parse(text, nullptr, false);
  if (body.is_discarded()) {
    result.error = "the body is not JSON";
    return result;
  }
  if (!body.is_object()) {
    result.error = "the body must be a JSON object";
    return result;
  }
  QueueRequest request;
  std::string& error = result.error;
  if (!OptionalText(body, "idfa", request.idfa, error) || !OptionalText(body, "idfv", request.idfv, error) ||
      !OptionalText(body, "app_id", request.appId, error) ||
      !OptionalText(body, "device_region", request.deviceRegion, error) ||
      !OptionalText(body, "device_language", request.deviceLanguage, error)) {
    return result;
  }
  // Absent, null and "" have all become an empty string here, so one test covers the three.
  if (request.appId.empty()) {
    error = "\"app_id\" is missing or empty";
    return result;
  }
  const auto units = body.find("ad_units");
  if (units == body.end() || !units->is_array()) {
    error = "\"ad_units\" must be a list of unit names";
    return result;
  }
  // A list longer than the table would have to repeat a unit or hold an unknown one. The message
  // spells out the table's size, so the two must change together.
  if (units->empty() || units->size() > std::size(kWireAdUnits)) {
    error = "\"ad_units\" must name one to four units";
    return result;
  }
  for (const json& unit : *units) {
    const bool known = unit.is_string() && std::any_of(std::begin(kWireAdUnits), std::end(kWireAdUnits),
                                                       [&](const char* name) { return unit == name; });
    if (!known) {
      // dump also renders values that are not strings, such as 7 or null, and `replace` keeps it
      // from throwing on invalid UTF-8.
      error = "\"ad_units\" holds " + unit.dump(-1, ' ', false, json::error_handler_t::replace) +
              "; the units are \"banner\", \"video\", \"interstitial\" and \"rewarded\"";
      return result;
    }
    const std::string name = unit.get<std::string>();
    if (std::find(request.adUnits.begin(), request.adUnits.end(), name) != request.adUnits.end()) {
      error = "\"ad_units\" names \"" + name + "\" twice";
      return result;
    }
    request.adUnits.push_back(name);
  }
  result.request = std::move(request);
  return result;
}

}  // namespace houseads
