#pragma once
// A rewarded house ad shown by the native rewarded web view, which reports through a listener
// handed over with each show.
#include "framework/crosspromo/web_view_ad.h"

namespace Velmora::CrossPromo {

class Rewarded final : public WebViewAd<IRewardedAd> {
 public:
  Rewarded(ServiceLink link, WebViewAdContent content)
      : WebViewAd(AdUnit::Rewarded, std::move(link), std::move(content)) {}

  // Throws InvalidOperationError once destroyed.
  void Show() override;
  void Hide() override { HideWithResult(false); }
  void Destroy() override { MarkDestroyed(); }
  bool GrantReward() const override { return grantReward_; }

  void HideWithResult(bool grantReward);

 private:
  bool grantReward_ = false;
};

}  // namespace Velmora::CrossPromo
