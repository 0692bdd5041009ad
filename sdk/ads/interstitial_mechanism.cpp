/*
 * Routes interstitial requests to the network provider or a house ad and relays what happens
 * through its own events. Initialize reads the interval and SetAdsProvider wires the network side;
 * LoadCpInterstitial fetches a house ad when one is wanted. ShowInterstitial then picks the source
 * from the interval and normalAdsCounter. A house ad that hides or fails to show is destroyed in a
 * coroutine at the end of the frame, and a later request loads a new one.
 */
#include "sdk/ads/interstitial_mechanism.h"

#include "framework/core/core.h"
#include "framework/crosspromo/i_cross_promo_service.h"
#include "sdk/ads/house_ad_interval.h"
#include "sdk/ads/banner_mechanism.h"
#include "sdk/luma_sdk.h"
#include "sdk/remote_config/firebase_remote_config.h"

namespace Tarnwell::HyperCasual {

using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::ICrossPromoService;

void InterstitialMechanism::Initialize() {
  GetConfiguration();
  engine::Ref<InterstitialMechanism> self(*this);
  // Removing the previous subscription first means a repeated Initialize leaves one fetch handler,
  // not two.
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Remove(fetched_);
  fetched_ = FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add([self] {
    if (InterstitialMechanism* mechanism = self.get()) mechanism->GetConfiguration();
  });
}

void InterstitialMechanism::GetConfiguration() {
  // The read comes first because it updates the interval that the next test uses. A value of "3"
  // preloads an ad unless one is held, "0" waits until one is needed, and "abc" becomes -1 and
  // loads nothing.
  if (ReadHouseAdInterval(kIntervalKey, cpInterstitialInterval) && cpInterstitialInterval > 0 && !cpInterstitial) LoadCpInterstitial();
}

void InterstitialMechanism::SetAdsProvider(IAdsProvider& provider) {
  if (adsProvider) return;
  adsProvider = engine::Ref<IAdsProvider>(provider);
  engine::Ref<InterstitialMechanism> self(*this);
  engine::Ref<IAdsProvider> source = adsProvider;
  const engine::Subscription end = provider.EndOfAdEvent.Add([self] {
    if (InterstitialMechanism* m = self.get()) m->OnNetworkClose();
  });
  const engine::Subscription clicked = provider.InterstitialClickedEvent.Add([self] {
    if (InterstitialMechanism* m = self.get()) m->InterstitialClickEvent.Invoke();
  });
  const engine::Subscription displayed = provider.InterstitialDisplayEvent.Add([self](const std::string& placement) {
    if (InterstitialMechanism* m = self.get()) m->InterstitialDisplayEvent.Invoke(placement);
  });
  const engine::Subscription failed = provider.AdFailEvent.Add([self] {
    if (InterstitialMechanism* m = self.get()) m->InterstitialFailEvent.Invoke();
  });
  // The tokens are kept together with the provider reference, so OnDestroy can detach these
  // handlers later.
  providerUnsubscribe_.push_back([source, end, clicked, displayed, failed] {
    if (IAdsProvider* p = source.get()) {
      p->EndOfAdEvent.Remove(end);
      p->InterstitialClickedEvent.Remove(clicked);
      p->InterstitialDisplayEvent.Remove(displayed);
      p->AdFailEvent.Remove(failed);
    }
  });
}

// Call this only while no ad is held: it overwrites houseTokens_, and a previous ad's handlers
// could then no longer be removed.
void InterstitialMechanism::LoadCpInterstitial() {
  if (cpInterstitialInterval < 0) return;
  ICrossPromoService* service = Velmora::Core::GetService<ICrossPromoService>();
  cpInterstitial = service != nullptr ? service->GetAd(AdUnit::Interstitial) : nullptr;
  if (!cpInterstitial) return;
  engine::Ref<InterstitialMechanism> self(*this);
  // DestroyCpInterstitial removes these by index, so both places must keep the order clicked,
  // shown, hidden, failed.
  houseTokens_ = {
      cpInterstitial->Clicked.Add([self] {
        if (InterstitialMechanism* m = self.get()) m->InterstitialClickEvent.Invoke();
      }),
      cpInterstitial->Shown.Add([self] {
        if (InterstitialMechanism* m = self.get()) m->OnHouseDisplay();
      }),
      cpInterstitial->Hidden.Add([self] {
        if (InterstitialMechanism* m = self.get()) m->StartCoroutine(m->OnHouseClose());
      }),
      cpInterstitial->ShowFailed.Add([self] {
        if (InterstitialMechanism* m = self.get()) m->StartCoroutine(m->OnHouseFailure());
      }),
  };
}

void InterstitialMechanism::DestroyCpInterstitial() {
  if (!cpInterstitial) return;
  // Kept until the end of this call: dropping the last owner must not end the ad mid-call.
  const std::shared_ptr<Velmora::CrossPromo::IAd> ad = std::move(cpInterstitial);
  cpInterstitial.reset();
  if (houseTokens_.size() == 4) {
    ad->Clicked.Remove(houseTokens_[0]);
    ad->Shown.Remove(houseTokens_[1]);
    ad->Hidden.Remove(houseTokens_[2]);
    ad->ShowFailed.Remove(houseTokens_[3]);
  }
  houseTokens_.clear();
  ad->Destroy();
}

// Not a plain query: it requests an ad from the service when none is held, and true means only
// that an ad object is held.
bool InterstitialMechanism::IsCpInterstitalReady() {
  if (!cpInterstitial) LoadCpInterstitial();
  return cpInterstitial != nullptr;
}

bool InterstitialMechanism::IsInterstitialReady(const std::string& placement) {
  if (IAdsProvider* provider = adsProvider.get(); provider != nullptr && provider->IsInterstitialReady(placement)) {
    return true;
  }
  return IsCpInterstitalReady();
}

void InterstitialMechanism::ShowInterstitial(const std::string& placement) {
  lastPlacement = placement;
  // With an interval of 3, two network ads raise the counter from 0 to 2; the third request finds
  // 2 + 1 >= 3 and takes the house ad, which resets it to 0. If no house ad can be had, the
  // counter keeps growing and the next request tries again.
  if (cpInterstitialInterval > 0 && normalAdsCounter + 1 >= cpInterstitialInterval && IsCpInterstitalReady()) {
    ShowHouseAd();
    return;
  }
  if (IAdsProvider* provider = adsProvider.get(); provider != nullptr && provider->IsInterstitialReady(placement)) {
    ++normalAdsCounter;
    provider->ShowAdWithLocation(placement);
    return;
  }
  // The sign is tested on its own because an ad loaded under an earlier interval may still be held
  // after a fetch made it negative.
  if (cpInterstitialInterval < 0 || !IsCpInterstitalReady()) {
    StartCoroutine(FailAtEndOfFrame());
    return;
  }
  ShowHouseAd();
}

// Callers must first get true from IsCpInterstitalReady, since the pointer is used unchecked.
void InterstitialMechanism::ShowHouseAd() {
  normalAdsCounter = 0;
  // The ad may hide, and be dropped, inside Show.
  const std::shared_ptr<Velmora::CrossPromo::IAd> ad = cpInterstitial;
  ad->Show();
}

void InterstitialMechanism::StartCachingInterstitial() {
  if (IAdsProvider* provider = adsProvider.get()) provider->StartCachingInterstitial();
}

void InterstitialMechanism::OnNetworkClose() {
  if (showBannerAgain) {
    LumaSDK::ShowBanner();
    showBannerAgain = false;
  }
  InterstitialCloseEvent.Invoke();
}

void InterstitialMechanism::OnHouseDisplay() {
  // The flag is set only if a banner was really on screen, so closing the ad does not bring up one
  // that was not showing.
  if (BannerMechanism::BannerOnScreen()) {
    LumaSDK::HideBanner();
    showBannerAgain = true;
  }
  InterstitialDisplayEvent.Invoke(lastPlacement);
}

engine::Routine InterstitialMechanism::OnHouseClose() {
  // The wait keeps the ad from being destroyed inside its own Hidden callback. The close event
  // goes last, so a listener that requests another interstitial at once does not get the spent ad.
  co_await engine::WaitForEndOfFrame{};
  DestroyCpInterstitial();
  if (showBannerAgain) {
    LumaSDK::ShowBanner();
    showBannerAgain = false;
  }
  InterstitialCloseEvent.Invoke();
}

engine::Routine InterstitialMechanism::OnHouseFailure() {
  co_await engine::WaitForEndOfFrame{};
  DestroyCpInterstitial();
  InterstitialFailEvent.Invoke();
}

engine::Routine InterstitialMechanism::FailAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  InterstitialFailEvent.Invoke();
}

void InterstitialMechanism::OnDestroy() {
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Remove(fetched_);
  for (const auto& remove : providerUnsubscribe_) remove();
  providerUnsubscribe_.clear();
  DestroyCpInterstitial();
}

}  // namespace Tarnwell::HyperCasual
