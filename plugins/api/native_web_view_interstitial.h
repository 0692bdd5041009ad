#pragma once
// The house-ad interstitial web view. Its events arrive as messages carrying the ad id to the
// object "core_CrossPromo_Interstitials" (OnAdShown, OnAdFailedToShow, OnAdClicked, OnAdHidden).
#include <string>
#include <string_view>

namespace plugins {

class INativeWebViewInterstitial {
 public:
  static constexpr std::string_view kClassName = "com.tarnwell.crosspromotion.WebViewInterstitial";
  static constexpr std::string_view kReceiverObject = "core_CrossPromo_Interstitials";

  virtual ~INativeWebViewInterstitial() = default;

  virtual void ShowInterstitial(const std::string& adId, const std::string& hostPagePath,
                                const std::string& displayContent) = 0;
};

}  // namespace plugins
