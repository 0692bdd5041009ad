/*
 * Turns a folder of JSON texts into a checked, fixed list of promoted apps. Load gathers the files
 * and hands each text to ParseApp, which checks one app by itself; the constructor then checks the
 * one rule that spans apps, that no id appears twice. The first fault found throws a
 * CatalogueError, so a caller gets either a whole catalogue or none. The lookups afterwards are
 * plain linear searches over that list.
 */
#include "tools/houseads_server/house_ads_catalogue.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

namespace houseads {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(std::string_view origin, const std::string& what) {
  throw CatalogueError("houseads catalogue: " + std::string(origin) + ": " + what);
}

// An absent optional key gives an empty text, but a key that is present must pass the type, length
// and character checks either way: a missing tagline is accepted, a null one is refused.
std::string Text(const json& app, const char* key, std::string_view origin, bool required) {
  const auto it = app.find(key);
  if (it == app.end()) {
    if (required) Fail(origin, std::string("\"") + key + "\" is missing; add it as a text");
    return {};
  }
  if (!it->is_string()) Fail(origin, std::string("\"") + key + "\" must be a text");
  std::string value = it->get<std::string>();
  if (required && value.empty()) Fail(origin, std::string("\"") + key + "\" must not be empty");
  // The limit counts UTF-8 bytes, not characters, so 100 two-byte letters just fit.
  if (value.size() > 200) Fail(origin, std::string("\"") + key + "\" is longer than 200 bytes");
  // The unsigned type matters: as a signed char, the UTF-8 bytes from 0x80 up would be negative,
  // compare below 0x20 and get every non-ASCII name refused.
  for (const unsigned char c : value) {
    if (c < 0x20 || c == 0x7f) Fail(origin, std::string("\"") + key + "\" holds a control character");
  }
  return value;
}

bool IsColor(const std::string& text) {
  return text.size() == 7 && text[0] == '#' &&
         std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

bool PromotedApp::Offers(const std::string& unit) const {
  return std::find(units.begin(), units.end(), unit) != units.end();
}

bool HouseAdsCatalogue::IsPackageName(std::string_view text) {
  if (text.empty() || text.size() > 150) return false;
  int segments = 0;
  std::size_t start = 0;
  // The "<=" gives a text that ends in a dot one more round, whose empty segment is refused.
  // Otherwise the last find returns npos, which min caps at size(), and start becomes size() + 1
  // and ends the loop. "com.game" (8 characters) moves start through 0, 4 and 9 and counts two
  // segments.
  while (start <= text.size()) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string_view segment = text.substr(start, dot - start);
    if (segment.empty() || std::isalpha(static_cast<unsigned char>(segment.front())) == 0) return false;
    for (const unsigned char c : segment) {
      if (std::isalnum(c) == 0 && c != '_') return false;
    }
    ++segments;
    start = dot + 1;
  }
  return segments >= 2;
}

PromotedApp HouseAdsCatalogue::ParseApp(std::string_view text, std::string_view origin) {
  json app;
  try {
    app = json::parse(text);
  } catch (const json::parse_error& error) {
    Fail(origin, std::string("not JSON (") + error.what() + ")");
  }
  if (!app.is_object()) Fail(origin, "must hold one JSON object describing one app");

  PromotedApp result;
  result.appId = Text(app, "app_id", origin, true);
  if (!IsPackageName(result.appId)) {
    Fail(origin, "\"app_id\" \"" + result.appId + "\" is not a package name like com.example.game");
  }
  result.appName = Text(app, "app_name", origin, true);
  result.appType = Text(app, "app_type", origin, true);
  result.tagline = Text(app, "tagline", origin, false);

  const auto colors = app.find("colors");
  if (colors == app.end() || !colors->is_array() || colors->size() != 2) {
    Fail(origin, "\"colors\" must be a list of two \"#rrggbb\" texts");
  }
  for (const json& color : *colors) {
    if (!color.is_string() || !IsColor(color.get<std::string>())) {
      Fail(origin, "\"colors\" must be a list of two \"#rrggbb\" texts");
    }
    result.colors.push_back(color.get<std::string>());
  }

  if (const auto tracking = app.find("impression_tracking"); tracking != app.end()) {
    if (!tracking->is_boolean()) Fail(origin, "\"impression_tracking\" must be true or false");
    result.impressionTracking = tracking->get<bool>();
  }

  const auto units = app.find("units");
  if (units == app.end() || !units->is_array() || units->empty()) {
    Fail(origin, "\"units\" must list at least one of \"banner\", \"video\", \"interstitial\", \"rewarded\"");
  }
  for (const json& unit : *units) {
    // The type is tested first, so get and Offers below see only strings; a number or null ends in
    // the error, printed as JSON by dump.
    const bool known = unit.is_string() && std::any_of(std::begin(kWireAdUnits), std::end(kWireAdUnits),
                                                       [&](const char* name) { return unit == name; });
    if (!known) {
      Fail(origin, "\"units\" holds " + unit.dump() + "; use \"banner\", \"video\", \"interstitial\" or \"rewarded\"");
    }
    // Offers looks at the units gathered so far, so a repeated one is dropped: banner, video,
    // banner becomes banner, video.
    if (!result.Offers(unit.get<std::string>())) result.units.push_back(unit.get<std::string>());
  }
  return result;
}

HouseAdsCatalogue HouseAdsCatalogue::Load(const std::filesystem::path& folder) {
  std::error_code error;
  // With an error_code, a failed lookup returns false instead of throwing filesystem_error, so it
  // ends in the message below.
  if (!std::filesystem::is_directory(folder, error)) {
    throw CatalogueError("houseads catalogue: " + folder.string() + " is not a folder; pass the catalogue folder");
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // directory_iterator promises no order; the sort keeps the queue answers the same from run to
  // run.
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    throw CatalogueError("houseads catalogue: " + folder.string() + " holds no *.json app; add one per promoted app");
  }
  std::vector<PromotedApp> apps;
  for (const auto& file : files) {
    // A file that cannot be opened reads as an empty text, which the JSON parser refuses, so it
    // still ends in an error naming the file.
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    apps.push_back(ParseApp(text, file.string()));
  }
  return HouseAdsCatalogue(std::move(apps));
}

// The loop must read apps_, since the parameter has already been moved from.
HouseAdsCatalogue::HouseAdsCatalogue(std::vector<PromotedApp> apps) : apps_(std::move(apps)) {
  std::set<std::string> seen;
  for (const PromotedApp& app : apps_) {
    if (!seen.insert(app.appId).second) {
      throw CatalogueError("houseads catalogue: the app id " + app.appId + " appears twice; keep one file per app");
    }
  }
}

// The pointer leads into apps_ and is valid only as long as that list lives; an unknown id gives
// null.
const PromotedApp* HouseAdsCatalogue::Find(std::string_view appId) const {
  for (const PromotedApp& app : apps_) {
    if (app.appId == appId) return &app;
  }
  return nullptr;
}

}  // namespace houseads
