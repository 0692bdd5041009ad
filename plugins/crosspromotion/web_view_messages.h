#pragma once
// The messages the web views send back, by receiver; each carries the ad's id as its text.
// One place, so a typo cannot make one message go nowhere.
#include <string>

#include "engine/platform/native/native_receivers.h"
#include "plugins/api/native_web_view_banner.h"
#include "plugins/api/native_web_view_interstitial.h"

namespace plugins::web_view_messages {

inline constexpr const char* kBannerShown = "OnBannerShown";
inline constexpr const char* kBannerFailedToShow = "OnBannerFailedToShow";
inline constexpr const char* kBannerClicked = "OnBannerClicked";
inline constexpr const char* kBannerOverriden = "OnBannerOverriden";
inline constexpr const char* kBannerUnloaded = "OnBannerUnloaded";

inline constexpr const char* kAdShown = "OnAdShown";
inline constexpr const char* kAdFailedToShow = "OnAdFailedToShow";
inline constexpr const char* kAdClicked = "OnAdClicked";
inline constexpr const char* kAdHidden = "OnAdHidden";

inline void ToBanners(const char* method, const std::string& bannerId) {
  engine::NativeReceivers::SendMessage(std::string(INativeWebViewBanner::kReceiverObject), method, bannerId);
}

inline void ToInterstitials(const char* method, const std::string& adId) {
  engine::NativeReceivers::SendMessage(std::string(INativeWebViewInterstitial::kReceiverObject), method, adId);
}

}  // namespace plugins::web_view_messages
