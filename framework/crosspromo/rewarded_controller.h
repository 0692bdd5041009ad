#pragma once
// Hands out rewarded house ads; their web view reports through the listener given with each
// show, which finds the initialised controller statically.
#include <map>
#include <memory>
#include <string>

#include "framework/crosspromo/ad_unit_controller_base.h"
#include "framework/crosspromo/rewarded.h"

namespace Velmora::CrossPromo {

class RewardedController final : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;
  ~RewardedController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::Rewarded; }
  void Initialize() override;
  void Deinitialize() override;
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;

  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) {
    HandleAdEvent(adId, eventId, data);
  }

  static RewardedController* Instance();
  std::shared_ptr<Rewarded> FindAd(const std::string& id) const;

 private:
  std::map<std::string, std::shared_ptr<Rewarded>> activeAds_;
};

}  // namespace Velmora::CrossPromo
