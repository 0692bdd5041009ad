#pragma once
// What the banner, interstitial and rewarded controllers share: each ad handed out gets a new
// identifier and stays known under it until the web view says it is gone, so that the web
// view's events find it.
#include <map>
#include <memory>
#include <string>

#include "framework/crosspromo/ad_unit_controller_base.h"
#include "framework/crosspromo/cross_promo_service.h"
#include "framework/crosspromo/web_view_ad.h"

namespace Velmora::CrossPromo {

template <class TAd, AdUnit Unit>
class WebViewAdController : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;

  AdUnit SupportedAdUnit() const override { return Unit; }

  // Both files are needed: the web view shows the host page with the content file in it.
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override {
    if (!IsAvailable() || FindQueue(placement) == nullptr) return nullptr;
    std::shared_ptr<AdData> ad = GetNextReadyQueueElement(placement, true, true);
    if (!ad) return nullptr;
    auto created = std::make_shared<TAd>(
        service().link(),
        WebViewAdContent{NewGuid(), ad->localHostAssetUrl, ad->localContentAssetUrl, DisplayedAdInfo::From(*ad, placement)});
    activeAds_[created->identifier()] = created;
    return created;
  }

  std::shared_ptr<TAd> FindAd(const std::string& id) const {
    auto found = activeAds_.find(id);
    return found == activeAds_.end() ? nullptr : found->second;
  }

 protected:
  void Forget(const std::string& id) { activeAds_.erase(id); }

 private:
  std::map<std::string, std::shared_ptr<TAd>> activeAds_;
};

}  // namespace Velmora::CrossPromo
