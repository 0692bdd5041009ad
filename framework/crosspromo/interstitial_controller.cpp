/*
 * Ties the native message receiver to this controller and routes its events to the ad they name.
 * Initialize publishes the instance and attaches it to the receiver; Deinitialize undoes both.
 */
#include "framework/crosspromo/interstitial_controller.h"

#include "engine/platform/native/native_proxy_utility.h"
#include "framework/core/log.h"
#include "framework/crosspromo/cross_promo_service.h"
#include "framework/crosspromo/interstitial_communication.h"
#include "framework/crosspromo/full_screen_ad_events.h"

namespace Velmora::CrossPromo {
namespace {
InterstitialController* gInstance = nullptr;
}

InterstitialController::~InterstitialController() {
  // The check matters when a newer controller has been initialised: destroying the older one must
  // not clear the newer one's pointer.
  if (gInstance == this) gInstance = nullptr;
}

void InterstitialController::Initialize() {
  gInstance = this;
  try {
    // A failure here is logged and not passed on, so Initialize still completes with the static
    // instance set.
    engine::NativeProxyUtility::GetOrAddNativeProxy<InterstitialCommunication>(kReceiverName).controller = this;
  } catch (const std::exception& error) {
    Log::ErrorFormat("[CP] Could not register the interstitial receiver {0}: {1}", kReceiverName, error.what());
  }
}

void InterstitialController::Deinitialize() {
  if (gInstance == this) gInstance = nullptr;
  if (engine::GameObject* proxy = engine::NativeProxyUtility::FindNativeProxy(kReceiverName)) {
    // Detached before the proxy is removed, so a message still reaching the component finds null
    // and not a stale pointer.
    if (auto* communication = proxy->GetComponent<InterstitialCommunication>()) communication->controller = nullptr;
    engine::NativeProxyUtility::RemoveNativeProxy(kReceiverName);
  }
}

InterstitialController* InterstitialController::Instance() { return gInstance; }

void InterstitialController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  HandleFullScreenAdEvent<Interstitial>(FindAd(adId), adId, eventId, data, "interstitial", [&](Interstitial& ad) {
    // The id is dropped before Hide, because Hide runs the Hidden handlers.
    Forget(adId);
    ad.Hide();
  });
}

}  // namespace Velmora::CrossPromo
