#pragma once
// A rewarded house ad shown by the native rewarded web view, which reports through a listener
// handed over with each show.
#include <memory>

#include "framework/crosspromo/i_ad.h"
#include "framework/crosspromo/web_view_ad.h"

namespace Velmora::CrossPromo {

class Rewarded final : public IRewardedAd, public WebViewAd, public std::enable_shared_from_this<Rewarded> {
 public:
  Rewarded(ServiceLink link, WebViewAdContent content)
      : WebViewAd(AdUnit::Rewarded, std::move(link), std::move(content)) {}

  // Throws InvalidOperationError once destroyed.
  void Show() override;
  void Click() override;
  void Hide() override { HideWithResult(false); }
  void Destroy() override { MarkDestroyed(); }
  void Impress() override { ReportImpression(); }
  bool GrantReward() const override { return grantReward_; }

  void HideWithResult(bool grantReward);
  void Executed(bool success);

 private:
  bool grantReward_ = false;
};

}  // namespace Velmora::CrossPromo
