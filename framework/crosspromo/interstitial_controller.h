#pragma once
// Hands out house interstitials and routes the interstitial web view's events to them. The
// initialised controller is reachable statically, as the native messages find it.
#include <map>
#include <memory>
#include <string>

#include "framework/crosspromo/ad_unit_controller_base.h"
#include "framework/crosspromo/interstitial.h"

namespace Velmora::CrossPromo {

class InterstitialController final : public AdUnitControllerBase {
 public:
  static constexpr const char* kReceiverName = "core_CrossPromo_Interstitials";

  using AdUnitControllerBase::AdUnitControllerBase;
  ~InterstitialController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
  void Initialize() override;
  void Deinitialize() override;
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;

  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) {
    HandleAdEvent(adId, eventId, data);
  }

  static InterstitialController* Instance();
  std::shared_ptr<Interstitial> FindAd(const std::string& id) const;

 private:
  std::map<std::string, std::shared_ptr<Interstitial>> activeAds_;
};

}  // namespace Velmora::CrossPromo
