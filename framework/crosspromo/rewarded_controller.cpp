#include "framework/crosspromo/rewarded_controller.h"

#include "framework/core/log.h"
#include "framework/crosspromo/cross_promo_service.h"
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
  if (gInstance == this) gInstance = nullptr;
}

RewardedController* RewardedController::Instance() { return gInstance; }

std::shared_ptr<IAd> RewardedController::GetAdForPlacement(const std::string& placement) {
  if (!IsAvailable() || FindQueue(placement) == nullptr) return nullptr;
  std::shared_ptr<AdData> ad = GetNextReadyQueueElement(placement, true, true);
  if (!ad) return nullptr;
  auto rewarded = std::make_shared<Rewarded>(
      service().link(),
      WebViewAdContent{NewGuid(), ad->localHostAssetUrl, ad->localContentAssetUrl, DisplayedAdInfo::From(*ad, placement)});
  activeAds_[rewarded->identifier()] = rewarded;
  return rewarded;
}

std::shared_ptr<Rewarded> RewardedController::FindAd(const std::string& id) const {
  auto found = activeAds_.find(id);
  return found == activeAds_.end() ? nullptr : found->second;
}

void RewardedController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  std::shared_ptr<Rewarded> ad = FindAd(adId);
  if (eventId == "shown") {
    if (!ad) {
      Log::Warning("Received an 'executed' event for rewarded which is no longer available.");
      return;
    }
    ad->Executed(ParseNativeBool(data).value_or(false));
  } else if (eventId == "click") {
    if (!ad) {
      Log::Warning("Received a 'clicked' event for rewarded which is no longer available.");
      return;
    }
    ad->Click();
  } else if (eventId == "hidden") {
    if (!ad) {
      Log::Warning("Received a 'hidden' event for rewarded which is no longer available.");
      return;
    }
    activeAds_.erase(adId);
    ad->HideWithResult(ParseNativeBool(data).value_or(false));
  } else {
    Log::Error("[CP] Unrecognized ad event " + eventId + " for rewarded with id " + adId + " and data: " + data);
  }
}

}  // namespace Velmora::CrossPromo
