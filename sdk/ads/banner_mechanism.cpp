/*
 * Chooses between house and network banners and rotates them. ShowBanner rereads the remote
 * settings, picks the turn from count and interval and starts the timer; Update watches that timer
 * and, when it runs out and an interval is set, hides and shows again, which moves the count on.
 * Full-screen ads come in through FullscreenAdShowed and end through LumaSDK events held from
 * Awake to OnDestroy. bannerOnScreen and interstitialOnScreen both block ShowBanner, so they must
 * be cleared before a new show can go through.
 */
#include "sdk/ads/banner_mechanism.h"

#include <array>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "framework/core/core.h"
#include "framework/crosspromo/i_cross_promo_service.h"
#include "sdk/luma_sdk.h"
#include "sdk/remote_config/firebase_remote_config.h"
#include "sdk/remote_config/remote_value.h"

namespace Tarnwell::HyperCasual {
namespace {

using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::ICrossPromoService;

engine::Ref<BannerMechanism> g_instance;

// The wording of a number that does not parse, as the remote-value readers report it.
constexpr const char* kParseErrorMessage = "Input string was not in a correct format.";

float Now() { return engine::Time::realtimeSinceStartup(); }

// The order matters: Awake stores its tokens in this order and OnDestroy pairs them with the
// events by index.
std::array<engine::Event<>*, 5> FacadeEndings() {
  return {&LumaSDK::InterstitialCloseEvent, &LumaSDK::InterstitialFailEvent, &LumaSDK::VideoCancelEvent,
          &LumaSDK::VideoFailEvent, &LumaSDK::VideoSuccessEvent};
}

}  // namespace

BannerMechanism* BannerMechanism::Instance() { return g_instance.get(); }

bool BannerMechanism::BannerOnScreen() {
  const BannerMechanism* banner = g_instance.get();
  return banner != nullptr && banner->bannerOnScreen;
}

void BannerMechanism::Awake() {
  g_instance = engine::Ref<BannerMechanism>(*this);
  engine::Ref<BannerMechanism> self(*this);
  for (engine::Event<>* event : FacadeEndings()) {
    facadeEvents_.push_back(event->Add([self] {
      if (BannerMechanism* banner = self.get()) banner->AfterFullscreenAd();
    }));
  }
}

void BannerMechanism::OnDestroy() {
  const auto endings = FacadeEndings();
  for (std::size_t i = 0; i < facadeEvents_.size() && i < endings.size(); ++i) endings[i]->Remove(facadeEvents_[i]);
  facadeEvents_.clear();
  if (IAdsProvider* provider = adsProvider.get()) provider->BannerShowEvent.Remove(catchBanner_);
  if (currentlyDisplayedCrossPromoBanner) {
    currentlyDisplayedCrossPromoBanner->Shown.Remove(houseShown_);
    currentlyDisplayedCrossPromoBanner->Destroy();
    currentlyDisplayedCrossPromoBanner.reset();
  }
}

void BannerMechanism::SetAdsProvider(IAdsProvider& provider) {
  if (IAdsProvider* old = adsProvider.get()) old->BannerShowEvent.Remove(catchBanner_);
  adsProvider = engine::Ref<IAdsProvider>(provider);
  engine::Ref<BannerMechanism> self(*this);
  catchBanner_ = provider.BannerShowEvent.Add([self] {
    if (BannerMechanism* banner = self.get()) banner->CatchBanner();
  });
}

void BannerMechanism::ReadRefreshTime() {
  const std::string text = FirebaseRemoteConfig::GetValueForKey(kRefreshTimeKey);
  if (text.empty()) {
    refreshTimer = kDefaultRefreshSeconds;
    return;
  }
  const std::optional<double> seconds = RemoteValue::ParseDecimal(text);
  // Unreadable text keeps the previous refresh time; before any good read that is 0, which the
  // final check turns into 20 s.
  if (!seconds) {
    engine::Debug::LogWarning(std::string("nimbo banner time refresh parse error: ") + kParseErrorMessage);
  } else {
    refreshTimer = static_cast<float>(*seconds);
  }
  if (refreshTimer == 0.0f) refreshTimer = kDefaultRefreshSeconds;
}

void BannerMechanism::ReadInterval() {
  const std::string text = FirebaseRemoteConfig::GetValueForKey(kIntervalKey);
  // Reset first, so empty, unreadable, zero and negative values all end as 0, which turns off
  // house banners and rotation.
  interval = 0;
  if (text.empty()) return;
  const std::optional<int> value = RemoteValue::ParseInt(text);
  if (!value) {
    engine::Debug::LogWarning(kParseErrorMessage);
    return;
  }
  if (*value > 0) interval = *value;
}

void BannerMechanism::ShowBanner() {
  if (!LumaSDK::InitializationComplete() || bannerOnScreen || interstitialOnScreen) return;
  // Runs before the flag is set, because a hide with true clears it. It also drops the last house
  // subscription, so Shown is not forwarded twice.
  HideBanner(true);
  bannerShouldBeShowed = true;
  ReadRefreshTime();
  timerRunning = true;
  timer = Now();
  ReadInterval();

  // count starts at 0, so with interval 3 the shows at counts 0, 3 and 6 are house turns and the
  // others go to the network. Testing interval first also avoids a division by zero.
  if (interval > 0 && count % interval == 0) {
    nimboOnScreen = true;
    if (!currentlyDisplayedCrossPromoBanner) {
      ICrossPromoService* service = Velmora::Core::GetService<ICrossPromoService>();
      currentlyDisplayedCrossPromoBanner = service != nullptr ? service->GetAd(AdUnit::Banner) : nullptr;
    }
    if (const std::shared_ptr<Velmora::CrossPromo::IAd> house = currentlyDisplayedCrossPromoBanner) {
      engine::Ref<BannerMechanism> self(*this);
      houseShown_ = house->Shown.Add([self] {
        if (BannerMechanism* banner = self.get()) banner->BannerShown.Invoke();
      });
      house->Show();
    }
    if (IAdsProvider* provider = adsProvider.get()) provider->HideBanner();
    bannerOnScreen = true;
    ++count;
    return;
  }

  if (IAdsProvider* provider = adsProvider.get()) {
    provider->ShowBanner();
    bannerOnScreen = true;
    ++count;
    return;
  }
  // One coroutine waits for the provider; the flag stops further calls from starting another.
  if (!bannerQueued) {
    bannerQueued = true;
    StartCoroutine(ShowWhenProviderArrives());
  }
}

engine::Routine BannerMechanism::ShowWhenProviderArrives() {
  while (!adsProvider) co_await engine::WaitForSecondsRealtime{kQueuedShowRetrySeconds};
  if (IAdsProvider* provider = adsProvider.get()) provider->ShowBanner();
  bannerQueued = false;
}

void BannerMechanism::HideBanner(bool userAction) {
  // Added up before nimboOnScreen is cleared, while timer still holds the start of this turn.
  if (nimboOnScreen) nimboBannerTime += Now() - timer;
  if (userAction) bannerShouldBeShowed = false;
  bannerOnScreen = false;
  nimboOnScreen = false;
  timerRunning = false;
  if (const std::shared_ptr<Velmora::CrossPromo::IAd> house = currentlyDisplayedCrossPromoBanner) {
    house->Shown.Remove(houseShown_);
    houseShown_ = {};
    // With a refresh time of 20 s, a house banner shown for 8 s is only hidden; after another 13 s
    // it has 21 s and is destroyed, so the next house turn asks for a new one. The local pointer
    // keeps it alive once the member is reset.
    if (nimboBannerTime > refreshTimer) {
      currentlyDisplayedCrossPromoBanner.reset();
      nimboBannerTime = 0.0f;
      house->Destroy();
    } else {
      house->Hide();
    }
  }
  if (IAdsProvider* provider = adsProvider.get()) provider->HideBanner();
}

void BannerMechanism::Update() {
  if (timerRunning && Now() - timer > refreshTimer) ReloadBanners();
}

void BannerMechanism::ReloadBanners() {
  if (interval == 0) return;
  // Needed because ShowBanner returns at once while bannerOnScreen is set.
  HideBanner(false);
  ShowBanner();
}

void BannerMechanism::FullscreenAdShowed() {
  interstitialOnScreen = true;
  // Passing false keeps bannerShouldBeShowed, which AfterFullscreenAd reads to bring the banner
  // back.
  if (bannerOnScreen) HideBanner(false);
}

void BannerMechanism::AfterFullscreenAd() {
  // Cleared first, since ShowBanner refuses to run while it is set.
  interstitialOnScreen = false;
  if (bannerShouldBeShowed && !bannerOnScreen) ShowBanner();
}

void BannerMechanism::CatchBanner() {
  // Network turns stop here, since HideBanner cleared nimboOnScreen before the turn was chosen.
  if (!nimboOnScreen) return;
  if (IAdsProvider* provider = adsProvider.get()) provider->HideBanner();
}

}  // namespace Tarnwell::HyperCasual
