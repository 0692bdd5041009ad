/*
 * Drives the mediation SDK through a chain of callbacks. Initialize passes on consent, user id and
 * key and starts the SDK; its completion callback then subscribes to the ad callbacks, loads the
 * first ads and creates the banner. After that, a closed or failed ad leads to the next request,
 * with failed loads going through a timed coroutine. Handlers capture a Ref and test it, since a
 * callback may come after the component is gone. Until the SDK is ready, show calls do nothing and
 * readiness calls answer false, except that ShowVideo still raises VideoFailEvent.
 */
#include "sdk/ads/app_lovin_provider.h"

#include <cmath>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/platform/native/native_plugins.h"
#include "plugins/api/audience_network_ad_settings.h"
#include "sdk/analytics/ad_impression_tracker.h"
#include "sdk/analytics/firebase_binding.h"
#include "sdk/attribution/apps_flyer_provider.h"
#include "sdk/luma_sdk.h"

namespace Tarnwell::HyperCasual {

template <class... Args, class Fn>
void AppLovinProvider::Subscribe(engine::Event<Args...>& event, Fn handler) {
  engine::Ref<AppLovinProvider> self(*this);
  const engine::Subscription token = event.Add([self, handler](Args... args) {
    if (AppLovinProvider* provider = self.get()) (provider->*handler)(args...);
  });
  // Holding the SDK object keeps the event alive until the removal runs.
  unsubscribe_.push_back([max = max_, &event, token] { event.Remove(token); });
}

// Callers raise their counter before asking, so the first failure waits 2^0.5, about 1.41 s, the
// second 2 s, the fourth 4 s and the tenth 32 s.
float AppLovinProvider::RetryDelaySeconds(float failures) { return std::pow(2.0f, failures * 0.5f); }

// Covers both a missing SDK and one still starting; callers may use max_ once this returns true.
bool AppLovinProvider::MaxInitialized() const { return max_ != nullptr && max_->IsInitialized(); }

void AppLovinProvider::Initialize(bool autoCaching) {
  engine::Debug::Log("START Init AppLovin");
  engine::GameObject& trackerObject =
      gameObject().scene().CreateObject(AdImpressionTracker::kObjectName, &gameObject().transform());
  AdImpressionTracker& tracker = trackerObject.AddComponent<AdImpressionTracker>();
  impressionTracker_ = engine::Ref<AdImpressionTracker>(tracker);
  tracker.GetLifetimeRevenue();

  autoInterstitialCaching = autoCaching;
  const std::string sdkKey = LumaSDK::GetLocalParameter("AppLovin_id");
  videoId = LumaSDK::GetLocalParameter("applovin_video_id");
  interstitialId = LumaSDK::GetLocalParameter("applovin_interstitial_id");
  bannerId = LumaSDK::GetLocalParameter("applovin_banner_id");

  max_ = engine::NativePlugins::Get<plugins::IMaxSdk>();
  // Leaving here keeps max_ null, so MaxInitialized stays false and no ad is requested or shown.
  if (!max_) {
    engine::Debug::LogError(
        "AppLovinProvider: no mediation SDK is registered under com.applovin.mediation.MaxSdk, so no ad will load; "
        "register the desktop plug-ins (plugins::RegisterDesktopPlugins) before the SDK starts");
    engine::Debug::Log("END Init AppLivin");
    return;
  }
  // SetConsent only stores the flag; here it reaches the SDK, ahead of InitializeSdk, so the start
  // already runs under the player's choice.
  ChangeConsent(consent);
  max_->SetUserId(AppsFlyerProvider::GetAppsFlyerId());

  engine::Ref<AppLovinProvider> self(*this);
  engine::Event<plugins::MaxSdkConfiguration>& initialized = max_->Callbacks().OnSdkInitializedEvent;
  // Subscribed before InitializeSdk so that a completion raised during that call is not missed.
  sdkInitialized_ = initialized.Add([self](const plugins::MaxSdkConfiguration&) {
    if (AppLovinProvider* provider = self.get()) provider->OnSdkInitialized();
  });
  max_->SetSdkKey(sdkKey);
  max_->InitializeSdk();
  engine::Debug::Log("END Init AppLivin");
}

// Needs max_ to be set, which Initialize checks first. Do-not-sell is sent as the opposite of
// consent.
void AppLovinProvider::ChangeConsent(bool hasConsent) {
  if (hasConsent) {
    engine::NativePlugins::Call<plugins::IAudienceNetworkAdSettings>(
        "setDataProcessingOptions",
        [](plugins::IAudienceNetworkAdSettings& settings) { settings.setDataProcessingOptions({}, 0, 0); });
  }
  consent = hasConsent;
  max_->SetHasUserConsent(hasConsent);
  max_->SetDoNotSell(!hasConsent);
}

void AppLovinProvider::OnSdkInitialized() {
  // Removing itself first makes this a one-time step: a second completion event would otherwise
  // double the subscriptions and count each paid impression twice. The emptied token tells
  // OnDestroy that nothing is left to remove.
  max_->Callbacks().OnSdkInitializedEvent.Remove(sdkInitialized_);
  sdkInitialized_ = {};
  plugins::MaxSdkCallbacks& callbacks = max_->Callbacks();
  Subscribe(callbacks.Interstitial.OnAdRevenuePaidEvent, &AppLovinProvider::ImpressionSuccessEvent);
  Subscribe(callbacks.Rewarded.OnAdRevenuePaidEvent, &AppLovinProvider::ImpressionSuccessEvent);
  Subscribe(callbacks.Banner.OnAdRevenuePaidEvent, &AppLovinProvider::ImpressionSuccessEvent);
  Subscribe(callbacks.RewardedInterstitial.OnAdRevenuePaidEvent, &AppLovinProvider::ImpressionSuccessEvent);
  InitializeRewardedAds();
  InitializeInterstitialAds();
  InitializeBannerAds();
}

void AppLovinProvider::InitializeRewardedAds() {
  plugins::MaxRewardedCallbacks& rewarded = max_->Callbacks().Rewarded;
  engine::Ref<AppLovinProvider> self(*this);
  // Queues a removal for each subscription. The event is held by reference, which stays valid
  // because the copied max pointer keeps its owner alive.
  const auto keep = [this](auto& event, auto token) {
    unsubscribe_.push_back([max = max_, &event, token] { event.Remove(token); });
  };
  keep(rewarded.OnAdLoadedEvent, rewarded.OnAdLoadedEvent.Add([self](const std::string&, const plugins::MaxAdInfo&) {
    if (AppLovinProvider* p = self.get()) {
      p->retryAttempt = 0.0f;
      p->OnVideoCachedSuccessfulEvent();
    }
  }));
  keep(rewarded.OnAdLoadFailedEvent,
       rewarded.OnAdLoadFailedEvent.Add([self](const std::string&, const plugins::MaxErrorInfo&) {
         if (AppLovinProvider* p = self.get()) {
           p->OnVideoCachedFailEvent();
           // Raised before the delay is worked out: after two failures in a row the count is 2 and
           // the wait 2 s. A successful load sets it back to 0.
           p->retryAttempt += 1.0f;
           p->StartCoroutine(p->RetryRewardedLoad(RetryDelaySeconds(p->retryAttempt)));
         }
       }));
  keep(rewarded.OnAdDisplayFailedEvent,
       rewarded.OnAdDisplayFailedEvent.Add(
           [self](const std::string&, const plugins::MaxErrorInfo&, const plugins::MaxAdInfo&) {
             if (AppLovinProvider* p = self.get()) {
               // A failed display is reported at once, without the wait in EndingWait, and any
               // reward flag is dropped.
               p->wasRewarded = false;
               p->VideoFailEvent.Invoke(p->lastVideoPlacement);
               p->isVideoShowed = false;
               p->LoadRewardedAd();
             }
           }));
  keep(rewarded.OnAdDisplayedEvent, rewarded.OnAdDisplayedEvent.Add([self](const std::string&, const plugins::MaxAdInfo&) {
    if (AppLovinProvider* p = self.get()) p->OnVideoDisplayEvent();
  }));
  keep(rewarded.OnAdClickedEvent, rewarded.OnAdClickedEvent.Add([self](const std::string&, const plugins::MaxAdInfo&) {
    if (AppLovinProvider* p = self.get()) p->OnVideoClickEvent();
  }));
  keep(rewarded.OnAdHiddenEvent, rewarded.OnAdHiddenEvent.Add([self](const std::string&, const plugins::MaxAdInfo&) {
    if (AppLovinProvider* p = self.get()) {
      // The coroutine settles the ending after its wait, while the next video is requested right
      // away, so loading does not lose that half second.
      p->StartCoroutine(p->EndingWait());
      p->isVideoShowed = false;
      p->LoadRewardedAd();
    }
  }));
  keep(rewarded.OnAdReceivedRewardEvent,
       rewarded.OnAdReceivedRewardEvent.Add(
           [self](const std::string&, const plugins::MaxReward&, const plugins::MaxAdInfo&) {
             // Only noted here; EndingWait turns it into an event, so the reward may come before
             // the hide or shortly after it.
             if (AppLovinProvider* p = self.get()) p->wasRewarded = true;
           }));
  // Starts the cycle; later loads come from the hide, display-failure and retry handlers.
  LoadRewardedAd();
}

void AppLovinProvider::InitializeInterstitialAds() {
  plugins::MaxInterstitialCallbacks& interstitial = max_->Callbacks().Interstitial;
  engine::Ref<AppLovinProvider> self(*this);
  const auto keep = [this](auto& event, auto token) {
    unsubscribe_.push_back([max = max_, &event, token] { event.Remove(token); });
  };
  keep(interstitial.OnAdLoadedEvent,
       interstitial.OnAdLoadedEvent.Add([self](const std::string&, const plugins::MaxAdInfo&) {
         if (AppLovinProvider* p = self.get()) {
           // Interstitials count their failures apart from rewarded videos, so trouble with one
           // does not lengthen the other's wait.
           p->retryInterstitialAttempt = 0.0f;
           p->InterstitialCachedSuccessfulEvent.Invoke();
         }
       }));
  keep(interstitial.OnAdLoadFailedEvent,
       interstitial.OnAdLoadFailedEvent.Add([self](const std::string&, const plugins::MaxErrorInfo&) {
         if (AppLovinProvider* p = self.get()) {
           p->InterstitialCachedFailEvent.Invoke();
           p->retryInterstitialAttempt += 1.0f;
           p->StartCoroutine(p->RetryInterstitialLoad(RetryDelaySeconds(p->retryInterstitialAttempt)));
         }
       }));
  keep(interstitial.OnAdDisplayFailedEvent,
       interstitial.OnAdDisplayFailedEvent.Add(
           [self](const std::string&, const plugins::MaxErrorInfo&, const plugins::MaxAdInfo&) {
             if (AppLovinProvider* p = self.get()) {
               p->isAdShow = false;
               p->AdFailEvent.Invoke();
               p->CacheInterstitial();
             }
           }));
  keep(interstitial.OnAdHiddenEvent,
       interstitial.OnAdHiddenEvent.Add([self](const std::string&, const plugins::MaxAdInfo&) {
         if (AppLovinProvider* p = self.get()) {
           // Cleared before the event, so listeners already see the ad as over.
           p->isAdShow = false;
           p->EndOfAdEvent.Invoke();
           p->CacheInterstitial();
         }
       }));
  keep(interstitial.OnAdDisplayedEvent,
       interstitial.OnAdDisplayedEvent.Add([self](const std::string&, const plugins::MaxAdInfo&) {
         if (AppLovinProvider* p = self.get()) p->InterstitialDisplayEvent.Invoke(p->lastInterstitialPlacement);
       }));
  keep(interstitial.OnAdClickedEvent,
       interstitial.OnAdClickedEvent.Add([self](const std::string&, const plugins::MaxAdInfo&) {
         if (AppLovinProvider* p = self.get()) p->InterstitialClickedEvent.Invoke();
       }));
  // Only this first load depends on the flag; after a close or a failure the next interstitial is
  // requested either way.
  if (autoInterstitialCaching) CacheInterstitial();
}

void AppLovinProvider::InitializeBannerAds() {
  plugins::MaxBannerCallbacks& banner = max_->Callbacks().Banner;
  engine::Ref<AppLovinProvider> self(*this);
  const engine::Subscription clicked =
      banner.OnAdClickedEvent.Add([self](const std::string& adUnitId, const plugins::MaxAdInfo&) {
        if (AppLovinProvider* p = self.get()) p->ClickOnBannerEvent.Invoke(adUnitId);
      });
  unsubscribe_.push_back([max = max_, &banner, clicked] { banner.OnAdClickedEvent.Remove(clicked); });
  max_->CreateBanner(bannerId, plugins::MaxBannerPosition::BottomCenter);
}

void AppLovinProvider::LoadRewardedAd() {
  // Announced before the load, so listeners hear of the request ahead of any result raised during
  // the call.
  OnGetVideoRequestEvent();
  if (max_) max_->LoadRewardedAd(videoId);
}

void AppLovinProvider::CacheInterstitial() {
  // A request made before the SDK is ready is dropped, and the request event is not raised.
  if (!MaxInitialized()) return;
  max_->LoadInterstitial(interstitialId);
  GetInterstitialRequestEvent.Invoke();
}

engine::Routine AppLovinProvider::RetryRewardedLoad(float seconds) {
  // Real time is used so that a paused or slowed game does not hold back the retry.
  co_await engine::WaitForSecondsRealtime{seconds};
  LoadRewardedAd();
}

engine::Routine AppLovinProvider::RetryInterstitialLoad(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  CacheInterstitial();
}

engine::Routine AppLovinProvider::EndingWait() {
  co_await engine::WaitForSecondsRealtime{kEndingWaitSeconds};
  // Read only after the wait: a reward 0.3 s after the hide still gives VideoSuccessEvent, while
  // none by 0.5 s gives VideoCaneceledEvent. The flag is then reset for the next video.
  if (wasRewarded) {
    VideoSuccessEvent.Invoke();
  } else {
    VideoCaneceledEvent.Invoke();
  }
  wasRewarded = false;
}

engine::Routine AppLovinProvider::FailVideoAtEndOfFrame() {
  // Waiting lets ShowVideo return first, so its caller does not meet the failure event inside its
  // own call.
  co_await engine::WaitForEndOfFrame{};
  VideoFailEvent.Invoke(lastVideoPlacement);
}

void AppLovinProvider::StartCachingInterstitial() {
  // Under automatic caching the first load is already made at SDK start, so this request is
  // ignored.
  if (!autoInterstitialCaching) CacheInterstitial();
}

bool AppLovinProvider::IsInterstitialReady(const std::string&) {
  // One ad unit serves all placements, so the argument does not affect the answer.
  return MaxInitialized() && max_->IsInterstitialReady(interstitialId);
}

void AppLovinProvider::ShowAdWithLocation(const std::string& placement) {
  // An ad that is not ready ends the call quietly, without AdFailEvent; a caller that needs to
  // know must ask IsInterstitialReady.
  if (!IsInterstitialReady(placement)) return;
  lastInterstitialPlacement = placement;
  max_->ShowInterstitial(interstitialId, placement);
  isAdShow = true;
}

bool AppLovinProvider::IsVideoAvailable(const std::string&) {
  return MaxInitialized() && max_->IsRewardedAdReady(videoId);
}

void AppLovinProvider::ShowVideo(const std::string& placement) {
  if (!IsVideoAvailable(placement)) {
    StartCoroutine(FailVideoAtEndOfFrame());
    return;
  }
  // Both are set before the show, because a display failure raised inside that call reads the
  // placement and clears the flag; setting the flag afterwards would leave it stuck at true.
  lastVideoPlacement = placement;
  isVideoShowed = true;
  max_->ShowRewardedAd(videoId, placement);
}

void AppLovinProvider::ShowBanner() {
  if (!MaxInitialized()) return;
  BannerShowEvent.Invoke();
  max_->ShowBanner(bannerId);
}

void AppLovinProvider::HideBanner() {
  if (!MaxInitialized()) return;
  max_->HideBanner(bannerId);
  BannerHideEvent.Invoke();
}

void AppLovinProvider::ImpressionSuccessEvent(const std::string& adUnitId, const plugins::MaxAdInfo& adInfo) {
  // Only the exact text "TRUE" stops the revenue total; an empty value or "true" keeps it
  // counting. The analytics event is sent in either case.
  if (LumaSDK::GetParameter(kDisableImpressionDataKey) != "TRUE") {
    if (AdImpressionTracker* tracker = impressionTracker_.get()) tracker->IncreaseLifetimeRevenue(adInfo.revenue);
  }
  FirebaseBinding::LogEvent("ad_impression", {{"ad_platform", std::string("appLovinMAX")},
                                              {"ad_source", adInfo.networkName},
                                              {"ad_format", adInfo.placement},
                                              {"ad_unit_name", adUnitId},
                                              {"currency", std::string("USD")},
                                              {"value", adInfo.revenue}});
}

void AppLovinProvider::OnDestroy() {
  // The token is still set only when the component goes before the SDK has finished starting.
  if (max_ && sdkInitialized_) max_->Callbacks().OnSdkInitializedEvent.Remove(sdkInitialized_);
  for (const auto& remove : unsubscribe_) remove();
  unsubscribe_.clear();
}

}  // namespace Tarnwell::HyperCasual
