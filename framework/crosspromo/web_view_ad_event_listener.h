#pragma once
// The listener handed to the rewarded web view with each show; it forwards every event to the
// initialised rewarded controller.
#include <string>

#include "plugins/api/native_web_view_ad_event_listener.h"

namespace Velmora::CrossPromo {

class WebViewAdEventListener final : public plugins::INativeWebViewAdEventListener {
 public:
  void OnAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) override;
};

}  // namespace Velmora::CrossPromo
