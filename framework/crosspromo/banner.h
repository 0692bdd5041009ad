#pragma once
// A house banner, shown on top of the game by the native banner web view at the supported
// banner size.
#include "framework/crosspromo/web_view_ad.h"

namespace Velmora::CrossPromo {

class Banner final : public WebViewAd<IAd> {
 public:
  Banner(ServiceLink link, WebViewAdContent content) : WebViewAd(AdUnit::Banner, std::move(link), std::move(content)) {}

  // Throws InvalidOperationError once destroyed.
  void Show() override;
  void Hide() override;
  void Destroy() override;

  // Another banner replaced this one on screen.
  void Overridden() { MarkDestroyed(); }
};

}  // namespace Velmora::CrossPromo
