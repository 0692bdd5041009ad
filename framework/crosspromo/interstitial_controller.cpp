#include "framework/crosspromo/interstitial_controller.h"

#include "engine/platform/native/native_proxy_utility.h"
#include "framework/core/log.h"
#include "framework/crosspromo/cross_promo_service.h"
#include "framework/crosspromo/interstitial_communication.h"
#include "framework/crosspromo/native_event_data.h"

namespace Velmora::CrossPromo {
namespace {
InterstitialController* gInstance = nullptr;
}

InterstitialController::~InterstitialController() {
  if (gInstance == this) gInstance = nullptr;
}

void InterstitialController::Initialize() {
  gInstance = this;
  try {
    engine::NativeProxyUtility::GetOrAddNativeProxy<InterstitialCommunication>(kReceiverName).controller = this;
  } catch (const std::exception& error) {
    Log::ErrorFormat("[CP] Could not register the interstitial receiver {0}: {1}", kReceiverName, error.what());
  }
}

void InterstitialController::Deinitialize() {
  if (gInstance == this) gInstance = nullptr;
  if (engine::GameObject* proxy = engine::NativeProxyUtility::FindNativeProxy(kReceiverName)) {
    if (auto* communication = proxy->GetComponent<InterstitialCommunication>()) communication->controller = nullptr;
    engine::NativeProxyUtility::RemoveNativeProxy(kReceiverName);
  }
}

InterstitialController* InterstitialController::Instance() { return gInstance; }

std::shared_ptr<IAd> InterstitialController::GetAdForPlacement(const std::string& placement) {
  if (!IsAvailable() || FindQueue(placement) == nullptr) return nullptr;
  std::shared_ptr<AdData> ad = GetNextReadyQueueElement(placement, true, true);
  if (!ad) return nullptr;
  auto interstitial = std::make_shared<Interstitial>(
      service().link(),
      WebViewAdContent{NewGuid(), ad->localHostAssetUrl, ad->localContentAssetUrl, DisplayedAdInfo::From(*ad, placement)});
  activeAds_[interstitial->identifier()] = interstitial;
  return interstitial;
}

std::shared_ptr<Interstitial> InterstitialController::FindAd(const std::string& id) const {
  auto found = activeAds_.find(id);
  return found == activeAds_.end() ? nullptr : found->second;
}

void InterstitialController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  std::shared_ptr<Interstitial> ad = FindAd(adId);
  if (eventId == "shown") {
    if (!ad) {
      Log::Warning("Received an 'executed' event for interstitial which is no longer available.");
      return;
    }
    ad->Executed(ParseNativeBool(data).value_or(false));
  } else if (eventId == "click") {
    if (!ad) {
      Log::Warning("Received a 'clicked' event for interstitial which is no longer available.");
      return;
    }
    ad->Click();
  } else if (eventId == "hidden") {
    if (!ad) {
      Log::Warning("Received a 'hidden' event for interstitial which is no longer available.");
      return;
    }
    activeAds_.erase(adId);
    ad->Hide();
  } else {
    Log::Error("[CP] Unrecognized ad event " + eventId + " for interstitial with id " + adId + " and data: " + data);
  }
}

}  // namespace Velmora::CrossPromo
