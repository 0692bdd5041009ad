#pragma once
// Analytics event parameters as callers hand them to the SDK: an ordered list of keys and
// values, the order being the one the event is logged with.
//
//   LumaSDK::SendEvent("level_end", {{"result", "win"}, {"attempt", "2"}, {"ads_watched_to_continue", true}});
//
// The value kinds are the ones the native Bundle tells apart (text, bool, 32-bit int, 64-bit
// int, float, double), plus OtherParameterValue for anything it cannot carry, an enumeration
// value or a null: such entries are accepted and left out on the way to the Bundle.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Tarnwell::HyperCasual {

struct OtherParameterValue {
  friend bool operator==(const OtherParameterValue&, const OtherParameterValue&) = default;
};

using AnalyticsParameterValue =
    std::variant<std::string, bool, std::int32_t, std::int64_t, float, double, OtherParameterValue>;

struct AnalyticsParameter {
  std::string key;
  AnalyticsParameterValue value;
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

using AnalyticsParameters = std::vector<AnalyticsParameter>;

}  // namespace Tarnwell::HyperCasual
