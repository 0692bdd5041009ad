#pragma once
// The house-ad rewarded web view. Unlike the banner and the interstitial it reports through
// the listener passed with each show.
#include <memory>
#include <string>
#include <string_view>

#include "plugins/api/native_web_view_ad_event_listener.h"

namespace plugins {

class INativeWebViewRewarded {
 public:
  static constexpr std::string_view kClassName = "com.tarnwell.crosspromotion.WebViewRewarded";

  virtual ~INativeWebViewRewarded() = default;

  // The plug-in keeps the listener for as long as the ad is on screen.
  virtual void ShowRewarded(const std::string& adId, const std::string& hostPagePath, const std::string& displayContent,
                            std::shared_ptr<INativeWebViewAdEventListener> listener) = 0;
};

}  // namespace plugins
