#pragma once
// A full-screen house ad shown by the native interstitial web view.
#include <memory>

#include "framework/crosspromo/i_ad.h"
#include "framework/crosspromo/web_view_ad.h"

namespace Velmora::CrossPromo {

class Interstitial final : public IAd, public WebViewAd, public std::enable_shared_from_this<Interstitial> {
 public:
  Interstitial(ServiceLink link, WebViewAdContent content)
      : WebViewAd(AdUnit::Interstitial, std::move(link), std::move(content)) {}

  // Throws InvalidOperationError once destroyed.
  void Show() override;
  void Click() override;
  void Hide() override;
  void Destroy() override { MarkDestroyed(); }
  void Impress() override { ReportImpression(); }

  void Executed(bool success);
};

}  // namespace Velmora::CrossPromo
