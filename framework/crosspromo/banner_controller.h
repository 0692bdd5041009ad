#pragma once
// Hands out house banners and routes the banner web view's events to them. The initialised
// controller is reachable statically, as the native messages find it.
#include <memory>
#include <string>

#include "engine/core/vector2.h"
#include "framework/crosspromo/banner.h"
#include "framework/crosspromo/web_view_ad_controller.h"

namespace Velmora::CrossPromo {

class BannerController final : public WebViewAdController<Banner, AdUnit::Banner> {
 public:
  static constexpr const char* kReceiverName = "core_CrossPromo_banners";

  using WebViewAdController::WebViewAdController;
  ~BannerController() override;

  void Initialize() override;
  void Deinitialize() override;

  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) {
    HandleAdEvent(adId, eventId, data);
  }

  // In banner units; 320 by 50 unless something set it first.
  static engine::Vector2 SupportedBannerSize();
  static void SetSupportedBannerSize(engine::Vector2 size);
  static BannerController* Instance();
  std::shared_ptr<Banner> FindBanner(const std::string& id) const { return FindAd(id); }
};

}  // namespace Velmora::CrossPromo
