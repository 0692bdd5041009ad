#pragma once
// The house-ad banner web view. Its events arrive as messages carrying the banner id to the
// object "core_CrossPromo_banners" (OnBannerShown, OnBannerFailedToShow, OnBannerClicked,
// OnBannerOverriden, OnBannerUnloaded).
#include <string>
#include <string_view>

namespace plugins {

class INativeWebViewBanner {
 public:
  static constexpr std::string_view kClassName = "com.tarnwell.crosspromotion.WebViewBanner";
  static constexpr std::string_view kReceiverObject = "core_CrossPromo_banners";

  virtual ~INativeWebViewBanner() = default;

  // displayContent is a JSON object mapping placeholders of the host page to local files.
  virtual void ShowBanner(const std::string& bannerId, const std::string& hostPagePath,
                          const std::string& displayContent) = 0;
  virtual void HideBanner() = 0;
  virtual void UnloadBanner() = 0;
};

}  // namespace plugins
