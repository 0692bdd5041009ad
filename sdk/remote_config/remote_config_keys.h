#pragma once
// The remote keys the publisher tunes, how each value is read and the value in force until a
// fetched one replaces it. Every value arrives as text; a reader that gets an empty or
// unreadable text keeps what it has (RemoteValue::Apply).
#include <array>
#include <string_view>

namespace Tarnwell::HyperCasual {

enum class RemoteValueKind { Int, Decimal, OrAnd, Text };

struct RemoteConfigKey {
  std::string_view key;
  RemoteValueKind kind = RemoteValueKind::Text;
  std::string_view initial;
};

inline constexpr std::array<RemoteConfigKey, 11> kRemoteConfigKeys{{
    {"INTERSTITIAL_AD_TIME_INTERVAL", RemoteValueKind::Int, "20"},
    {"INTERSTITIAL_AD_FREQUENCY_INTERVAL", RemoteValueKind::Int, "1"},
    {"INTERSTITIAL_AD_INTERVAL_DEPENDENCY", RemoteValueKind::OrAnd, "OR"},
    {"INTERSTITIAL_FIRST_SHOW_AT_PLACEMENT", RemoteValueKind::Int, "1"},
    {"RV_RESET_INT_QUEUE", RemoteValueKind::Int, "0"},
    {"BannerRefreshTime", RemoteValueKind::Decimal, "20"},
    {"NimboBannerInterval", RemoteValueKind::Int, "0"},
    {"NimboInterstitialInterval", RemoteValueKind::Int, "-1"},
    {"NimboRewardedInterval", RemoteValueKind::Int, "-1"},
    {"LumaSDK_SHOW_IDFA_POPUP", RemoteValueKind::Text, ""},
    {"LumaSDK_DISABLE_SENDING_IMPRESSION_DATA_IS", RemoteValueKind::Text, ""},
}};

}  // namespace Tarnwell::HyperCasual
