#pragma once
// The house-ad server's JSON bodies. Every body is compact UTF-8 JSON.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/crosspromo/ad_unit.h"

namespace Velmora::CrossPromo::Nimbo {

inline constexpr std::string_view kDefaultIdfa = "00000000-0000-0000-0000-000000000000";

struct QueuePayload {
  std::string idfa{};
  std::string idfv{};
  std::string appId{};
  std::string regionCode{};
  std::string deviceLanguage{};
  std::vector<std::string> adUnits{};

  std::string ToJson() const;
};

// The asset record's fields; each unit reads only its own keys ("standard" and "ipad" for
// banners, "video" and "html" for the others).
struct QueueAssets {
  std::string standard{};
  std::string ipad{};
  std::string video{};
  std::string html{};
};

struct QueueResponseElement {
  std::string appId{};
  std::string appName{};
  std::string clickUrl{};
  std::string impressionUrl{};
  std::string mediaType{};
  QueueAssets assets{};
};

struct QueueAdUnits {
  // None when the array is missing or null.
  std::optional<std::vector<QueueResponseElement>> banners{};
  std::optional<std::vector<QueueResponseElement>> interstitials{};
  std::optional<std::vector<QueueResponseElement>> rewarded{};
  std::optional<std::vector<QueueResponseElement>> embeddedSquares{};
};

struct QueueResponse {
  std::string appId{};
  QueueAdUnits queueAdUnits{};
};

// A body that is not the response's shape: bad JSON, a value of the wrong type, no "ad_units".
class QueueResponseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// None for a body that holds no object (empty, or the JSON null); throws QueueResponseError
// for anything else that is not a queue response. Text fields may be null (read as empty).
std::optional<QueueResponse> ParseQueueResponse(std::string_view body);

struct EventPayload {
  std::string idfa{};
  std::string idfv{};
  std::string appId{};
  std::string eventType = "display";
  std::string adUnitType{};
  std::string promotedAppName{};
  std::string promotedAppId{};
  std::string promotedAppType{};
  std::string clickTrackingUrl{};
  std::string assetUrl{};

  std::string ToJson() const;
};

// The server's placement name of a unit; the embedded square is "default", not "video".
// Throws std::out_of_range naming "adUnit" for a value outside the enumeration.
std::string PlacementNameOf(AdUnit adUnit);

// base's scheme and authority with `path` as its only path ("https://h:8/x/" + "api/queue" →
// "https://h:8/api/queue"); empty when base has no "scheme://".
std::string WithPath(std::string_view base, std::string_view path);

}  // namespace Velmora::CrossPromo::Nimbo
