/*
 * Routes the native view's rewarded events to the ad they name, through a static, non-owning
 * pointer to the controller initialised last. Events can reach an ad only between Initialize and
 * Deinitialize.
 */
#include "framework/crosspromo/rewarded_controller.h"

#include "framework/core/log.h"
#include "framework/crosspromo/cross_promo_service.h"
#include "framework/crosspromo/full_screen_ad_events.h"
#include "framework/crosspromo/native_event_data.h"

namespace Velmora::CrossPromo {
namespace {
RewardedController* gInstance = nullptr;
}

RewardedController::~RewardedController() {
  if (gInstance == this) gInstance = nullptr;
}

void RewardedController::Initialize() { gInstance = this; }

void RewardedController::Deinitialize() {
  // Clears the pointer only if it is still this one, so a late shutdown does not unregister a
  // newer controller.
  if (gInstance == this) gInstance = nullptr;
}

RewardedController* RewardedController::Instance() { return gInstance; }

void RewardedController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  HandleFullScreenAdEvent<Rewarded>(FindAd(adId), adId, eventId, data, "rewarded", [&](Rewarded& ad) {
    // Forgotten first, so handlers run by the hide no longer find the ad under its id. Data that
    // yields no bool counts as no reward.
    Forget(adId);
    ad.HideWithResult(ParseNativeBool(data).value_or(false));
  });
}

}  // namespace Velmora::CrossPromo
