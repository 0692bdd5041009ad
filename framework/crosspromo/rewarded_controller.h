#pragma once
// Hands out rewarded house ads; their web view reports through the listener given with each
// show, which finds the initialised controller statically.
#include <string>

#include "framework/crosspromo/rewarded.h"
#include "framework/crosspromo/web_view_ad_controller.h"

namespace Velmora::CrossPromo {

class RewardedController final : public WebViewAdController<Rewarded, AdUnit::Rewarded> {
 public:
  using WebViewAdController::WebViewAdController;
  ~RewardedController() override;

  void Initialize() override;
  void Deinitialize() override;

  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) {
    HandleAdEvent(adId, eventId, data);
  }

  static RewardedController* Instance();
};

}  // namespace Velmora::CrossPromo
