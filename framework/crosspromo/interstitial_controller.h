#pragma once
// Hands out house interstitials and routes the interstitial web view's events to them. The
// initialised controller is reachable statically, as the native messages find it.
#include <string>

#include "framework/crosspromo/interstitial.h"
#include "framework/crosspromo/web_view_ad_controller.h"

namespace Velmora::CrossPromo {

class InterstitialController final : public WebViewAdController<Interstitial, AdUnit::Interstitial> {
 public:
  static constexpr const char* kReceiverName = "core_CrossPromo_Interstitials";

  using WebViewAdController::WebViewAdController;
  ~InterstitialController() override;

  void Initialize() override;
  void Deinitialize() override;

  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) {
    HandleAdEvent(adId, eventId, data);
  }

  static InterstitialController* Instance();
};

}  // namespace Velmora::CrossPromo
