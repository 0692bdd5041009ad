/*
 * Passes rewarded web view events to the controller, which is looked up afresh for each event
 * because the listener holds no pointer of its own; an event that arrives while none is registered
 * is logged and dropped.
 */
#include "framework/crosspromo/web_view_ad_event_listener.h"

#include "engine/core/debug.h"
#include "framework/core/log.h"
#include "framework/crosspromo/rewarded_controller.h"

namespace Velmora::CrossPromo {

void WebViewAdEventListener::OnAdEventReceived(const std::string& adId, const std::string& eventId,
                                               const std::string& data) {
  engine::Debug::Log("ENTER callback OnAndroidAdEventReceived: " + adId + " " + eventId + " " + data);
  RewardedController* controller = RewardedController::Instance();
  if (controller == nullptr) {
    Log::Error("[CP] Rewarded event received, but the controller is not set!");
    return;
  }
  controller->HandleAdEvent(adId, eventId, data);
}

}  // namespace Velmora::CrossPromo
