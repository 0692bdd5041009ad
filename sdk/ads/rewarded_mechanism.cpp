/*
 * Serves rewarded requests from the network provider or a rewarded house ad, counting each request
 * as open until an ending arrives. ShowRewarded opens the request and picks the source. Provider
 * callbacks, house-ad coroutines and the end-of-frame failure then meet in the same three ending
 * methods, where CloseRequest decides whether the event goes out. After a house ad closes or fails
 * it is destroyed and a replacement is loaded straight away.
 */
#include "sdk/ads/rewarded_mechanism.h"

#include "engine/core/debug.h"
#include "framework/core/core.h"
#include "framework/crosspromo/i_cross_promo_service.h"
#include "sdk/ads/house_ad_interval.h"
#include "sdk/remote_config/firebase_remote_config.h"

namespace Tarnwell::HyperCasual {

using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::ICrossPromoService;
using Velmora::CrossPromo::IRewardedAd;

void RewardedMechanism::Initialize() {
  GetConfiguration();
  engine::Ref<RewardedMechanism> self(*this);
  // Without this removal a second Initialize would leave two handlers for the same fetch.
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Remove(fetched_);
  fetched_ = FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add([self] {
    if (RewardedMechanism* mechanism = self.get()) mechanism->GetConfiguration();
  });
}

void RewardedMechanism::GetConfiguration() {
  if (ReadHouseAdInterval(kIntervalKey, cpRewardedInterval) && cpRewardedInterval > 0 && !cpRewarded) LoadCpRewarded();
}

void RewardedMechanism::SetAdsProvider(IAdsProvider& provider) {
  if (adsProvider) return;
  adsProvider = engine::Ref<IAdsProvider>(provider);
  engine::Ref<RewardedMechanism> self(*this);
  engine::Ref<IAdsProvider> source = adsProvider;
  const engine::Subscription cached = provider.VideoCachedSuccessfulEvent.Add([self] {
    if (RewardedMechanism* m = self.get()) m->OnVideoCachedSuccessfulEvent();
  });
  const engine::Subscription displayed = provider.VideoDisplayEvent.Add([self](const std::string& placement) {
    if (RewardedMechanism* m = self.get()) m->OnVideoDisplayEvent(placement);
  });
  const engine::Subscription success = provider.VideoSuccessEvent.Add([self] {
    if (RewardedMechanism* m = self.get()) m->OnVideoSuccessEvent();
  });
  const engine::Subscription fail = provider.VideoFailEvent.Add([self](const std::string& placement) {
    if (RewardedMechanism* m = self.get()) m->OnVideoFailEvent(placement);
  });
  const engine::Subscription canceled = provider.VideoCaneceledEvent.Add([self] {
    if (RewardedMechanism* m = self.get()) m->OnVideoCanceledEvent();
  });
  const engine::Subscription clicked = provider.VideoClickEvent.Add([self] {
    if (RewardedMechanism* m = self.get()) m->OnVideoClickEvent();
  });
  providerUnsubscribe_.push_back([source, cached, displayed, success, fail, canceled, clicked] {
    if (IAdsProvider* p = source.get()) {
      p->VideoCachedSuccessfulEvent.Remove(cached);
      p->VideoDisplayEvent.Remove(displayed);
      p->VideoSuccessEvent.Remove(success);
      p->VideoFailEvent.Remove(fail);
      p->VideoCaneceledEvent.Remove(canceled);
      p->VideoClickEvent.Remove(clicked);
    }
  });
}

// Gate for the three endings. One request raises the count to 1; its success lowers it to 0 and is
// passed on, and a cancellation arriving afterwards finds 0 and is dropped. The count does not
// tell requests apart: with two open, the next two endings are accepted, whichever source they
// come from.
bool RewardedMechanism::CloseRequest(const char* ending) {
  if (openRequests_ <= 0) {
    engine::Debug::LogWarning(std::string("RewardedMechanism: a rewarded ") + ending +
                              " arrived with no request open and was dropped, so no reward is paid twice");
    return false;
  }
  // Lowered before the caller raises its event, so a listener that starts a new request from there
  // has it counted separately.
  --openRequests_;
  return true;
}

void RewardedMechanism::OnVideoSuccessEvent() {
  if (CloseRequest("success")) VideoSuccessEvent.Invoke();
}

void RewardedMechanism::OnVideoFailEvent(const std::string& placement) {
  if (CloseRequest("failure")) VideoFailEvent.Invoke(placement);
}

void RewardedMechanism::OnVideoCanceledEvent() {
  if (CloseRequest("cancellation")) VideoCanceledEvent.Invoke();
}

void RewardedMechanism::LoadCpRewarded() {
  if (cpRewardedInterval < 0) return;
  ICrossPromoService* service = Velmora::Core::GetService<ICrossPromoService>();
  std::shared_ptr<Velmora::CrossPromo::IAd> ad = service != nullptr ? service->GetAd(AdUnit::Rewarded) : nullptr;
  // An ad that is not an IRewardedAd gives null here and is treated like having no house ad, since
  // the close handler needs GrantReward.
  cpRewarded = std::dynamic_pointer_cast<IRewardedAd>(ad);
  if (!cpRewarded) return;
  engine::Ref<RewardedMechanism> self(*this);
  // The Hidden handler is stored in the ad itself, so a shared pointer captured there would make
  // the ad keep itself alive. The weak one is locked when the ad hides, and the coroutine then
  // owns the ad across its wait.
  std::weak_ptr<IRewardedAd> held = cpRewarded;
  houseTokens_ = {
      cpRewarded->Clicked.Add([self] {
        if (RewardedMechanism* m = self.get()) m->OnVideoClickEvent();
      }),
      cpRewarded->Shown.Add([self] {
        if (RewardedMechanism* m = self.get()) m->OnVideoDisplayEvent(m->lastPlacement);
      }),
      cpRewarded->Hidden.Add([self, held] {
        if (RewardedMechanism* m = self.get()) m->StartCoroutine(m->OnHouseClose(held.lock()));
      }),
      cpRewarded->ShowFailed.Add([self] {
        if (RewardedMechanism* m = self.get()) m->StartCoroutine(m->OnHouseFailure());
      }),
  };
}

void RewardedMechanism::DestroyCpRewarded() {
  if (!cpRewarded) return;
  const std::shared_ptr<IRewardedAd> ad = std::move(cpRewarded);
  cpRewarded.reset();
  // Indexes follow the order in which LoadCpRewarded fills the list. Handlers come off before
  // Destroy, so events raised while the ad ends do not reach this mechanism.
  if (houseTokens_.size() == 4) {
    ad->Clicked.Remove(houseTokens_[0]);
    ad->Shown.Remove(houseTokens_[1]);
    ad->Hidden.Remove(houseTokens_[2]);
    ad->ShowFailed.Remove(houseTokens_[3]);
  }
  houseTokens_.clear();
  ad->Destroy();
}

bool RewardedMechanism::IsCpRewardedReady() {
  if (!cpRewarded) LoadCpRewarded();
  return cpRewarded != nullptr;
}

bool RewardedMechanism::IsRewardedReady(const std::string& placement) {
  // Once a provider is set its answer is final here; the house ad counts only without one.
  if (IAdsProvider* provider = adsProvider.get()) return provider->IsVideoAvailable(placement);
  return IsCpRewardedReady();
}

bool RewardedMechanism::IsRewardedShowed() {
  IAdsProvider* provider = adsProvider.get();
  return provider != nullptr && provider->IsVideoShowed();
}

void RewardedMechanism::ShowRewarded(const std::string& placement) {
  lastPlacement = placement;
  // Counted before any source is started, because an ending that arrives while the show call is
  // still running would otherwise find no open request and be dropped.
  ++openRequests_;
  // With an interval of 2, the first request goes to the network and sets the counter to 1; the
  // second finds 1 + 1 >= 2 and takes the house ad.
  if (cpRewardedInterval > 0 && normalAdsCounter + 1 >= cpRewardedInterval && IsCpRewardedReady()) {
    ShowHouseAd();
    return;
  }
  IAdsProvider* provider = adsProvider.get();
  if (provider == nullptr || !provider->IsVideoAvailable(placement)) {
    if (cpRewardedInterval >= 0 && IsCpRewardedReady()) {
      ShowHouseAd();
      return;
    }
    StartCoroutine(FailAtEndOfFrame());
    return;
  }
  ++normalAdsCounter;
  provider->ShowVideo(placement);
}

void RewardedMechanism::ShowHouseAd() {
  normalAdsCounter = 0;
  const std::shared_ptr<IRewardedAd> ad = cpRewarded;
  ad->Show();
}

engine::Routine RewardedMechanism::OnHouseClose(std::shared_ptr<IRewardedAd> ad) {
  co_await engine::WaitForEndOfFrame{};
  // The ad decides through GrantReward whether the viewing earned the reward; a refusal, or an ad
  // that no longer exists, ends the request as cancelled.
  if (ad != nullptr && ad->GrantReward()) {
    OnVideoSuccessEvent();
  } else {
    OnVideoCanceledEvent();
  }
  // Destroy must precede the load, which replaces both cpRewarded and the tokens needed to detach
  // the old ad.
  DestroyCpRewarded();
  LoadCpRewarded();
}

engine::Routine RewardedMechanism::OnHouseFailure() {
  co_await engine::WaitForEndOfFrame{};
  // If the request has already ended, CloseRequest drops this failure, but the ad is still
  // replaced below.
  OnVideoFailEvent(lastPlacement);
  DestroyCpRewarded();
  LoadCpRewarded();
}

engine::Routine RewardedMechanism::FailAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  OnVideoFailEvent(lastPlacement);
}

void RewardedMechanism::OnDestroy() {
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Remove(fetched_);
  for (const auto& remove : providerUnsubscribe_) remove();
  providerUnsubscribe_.clear();
  DestroyCpRewarded();
}

}  // namespace Tarnwell::HyperCasual
