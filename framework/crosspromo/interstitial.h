#pragma once
// A full-screen house ad shown by the native interstitial web view.
#include "framework/crosspromo/web_view_ad.h"

namespace Velmora::CrossPromo {

class Interstitial final : public WebViewAd<IAd> {
 public:
  Interstitial(ServiceLink link, WebViewAdContent content)
      : WebViewAd(AdUnit::Interstitial, std::move(link), std::move(content)) {}

  // Throws InvalidOperationError once destroyed.
  void Show() override;
  void Hide() override;
  void Destroy() override { MarkDestroyed(); }
};

}  // namespace Velmora::CrossPromo
