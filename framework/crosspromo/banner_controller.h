#pragma once
// Hands out house banners and routes the banner web view's events to them. The initialised
// controller is reachable statically, as the native messages find it.
#include <map>
#include <memory>
#include <string>

#include "engine/core/vector2.h"
#include "framework/crosspromo/ad_unit_controller_base.h"
#include "framework/crosspromo/banner.h"

namespace Velmora::CrossPromo {

class BannerController final : public AdUnitControllerBase {
 public:
  static constexpr const char* kReceiverName = "core_CrossPromo_banners";

  using AdUnitControllerBase::AdUnitControllerBase;
  ~BannerController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
  void Initialize() override;
  void Deinitialize() override;
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;

  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) {
    HandleAdEvent(adId, eventId, data);
  }

  // In banner units; 320 by 50 unless something set it first.
  static engine::Vector2 SupportedBannerSize();
  static void SetSupportedBannerSize(engine::Vector2 size);
  static BannerController* Instance();
  std::shared_ptr<Banner> FindBanner(const std::string& id) const;

 private:
  std::map<std::string, std::shared_ptr<Banner>> banners_;
};

}  // namespace Velmora::CrossPromo
