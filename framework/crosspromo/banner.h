#pragma once
// A house banner, shown on top of the game by the native banner web view at the supported
// banner size.
#include <memory>

#include "framework/crosspromo/i_ad.h"
#include "framework/crosspromo/web_view_ad.h"

namespace Velmora::CrossPromo {

class Banner final : public IAd, public WebViewAd, public std::enable_shared_from_this<Banner> {
 public:
  Banner(ServiceLink link, WebViewAdContent content) : WebViewAd(AdUnit::Banner, std::move(link), std::move(content)) {}

  // Throws InvalidOperationError once destroyed.
  void Show() override;
  void Click() override;
  void Hide() override;
  void Destroy() override;
  void Impress() override { ReportImpression(); }

  // The web view's answer to Show.
  void Executed(bool success);
  // Another banner replaced this one on screen.
  void Overridden() { MarkDestroyed(); }
};

}  // namespace Velmora::CrossPromo
