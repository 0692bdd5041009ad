#pragma once
// The ad network provider over the mediation SDK (IMaxSdk, reached through NativePlugins):
// it starts the SDK with the app's key and the player's consent, keeps one rewarded video and
// (when caching is automatic) one interstitial loaded, retrying failed loads after
// 2^(failures × 0.5) seconds of real time without limit, creates the bottom banner, turns the
// SDK's callbacks into the provider's events and reports every paid impression to analytics
// ("ad_impression") and to the lifetime-revenue tracker.
//
// A rewarded video ends 0.5 s of real time after the SDK hides it: a reward granted within
// that wait still counts, so the ending is VideoSuccessEvent when the reward came, else
// VideoCaneceledEvent. Exactly one ending follows each video the SDK displayed.
//
// On the SDK object's child "AppLovinProvider". Callbacks reach it only while it lives: it
// removes its subscriptions when destroyed. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "plugins/api/max_sdk.h"
#include "sdk/analytics/ad_impression_tracker.h"
#include "sdk/ads/ads_provider.h"

namespace Tarnwell::HyperCasual {

class AppLovinProvider : public IAdsProvider {
 public:
  static constexpr const char* kObjectName = "AppLovinProvider";
  static constexpr const char* AdMediationName = "AppLovinMAX";
  static constexpr const char* kDisableImpressionDataKey = "LumaSDK_DISABLE_SENDING_IMPRESSION_DATA_IS";
  static constexpr float kEndingWaitSeconds = 0.5f;

  void Initialize(bool autoInterstitialCaching) override;
  void SetConsent(bool hasConsent) override { consent = hasConsent; }
  void StartCachingInterstitial() override;
  bool IsInterstitialReady(const std::string& placement) override;
  void ShowAdWithLocation(const std::string& placement) override;
  bool IsVideoAvailable(const std::string& placement) override;
  bool IsVideoShowed() override { return isVideoShowed; }
  void ShowVideo(const std::string& placement) override;
  void ShowBanner() override;
  void HideBanner() override;

  // The delay before the n-th consecutive retry of a failed load, in seconds.
  static float RetryDelaySeconds(float failures);

  AdImpressionTracker* impressionTracker() const { return impressionTracker_.get(); }

  std::string videoId;
  std::string interstitialId;
  std::string bannerId;
  bool isVideoShowed = false;
  bool wasRewarded = false;
  bool autoInterstitialCaching = true;
  std::string lastVideoPlacement;
  std::string lastInterstitialPlacement;
  bool consent = false;
  float retryAttempt = 0.0f;
  float retryInterstitialAttempt = 0.0f;
  bool isAdShow = false;

 protected:
  virtual void OnGetVideoRequestEvent() { GetVideoRequestEvent.Invoke(); }
  virtual void OnVideoCachedSuccessfulEvent() { VideoCachedSuccessfulEvent.Invoke(); }
  virtual void OnVideoCachedFailEvent() { VideoCachedFailEvent.Invoke(); }
  virtual void OnVideoClickEvent() { VideoClickEvent.Invoke(); }
  virtual void OnVideoDisplayEvent() { VideoDisplayEvent.Invoke(lastVideoPlacement); }

  void OnDestroy() override;

 private:
  bool MaxInitialized() const;
  void ChangeConsent(bool hasConsent);
  void OnSdkInitialized();
  void InitializeRewardedAds();
  void InitializeInterstitialAds();
  void InitializeBannerAds();
  void LoadRewardedAd();
  void CacheInterstitial();
  void ImpressionSuccessEvent(const std::string& adUnitId, const plugins::MaxAdInfo& adInfo);
  engine::Routine RetryRewardedLoad(float seconds);
  engine::Routine RetryInterstitialLoad(float seconds);
  engine::Routine EndingWait();
  engine::Routine FailVideoAtEndOfFrame();

  template <class... Args, class Fn>
  void Subscribe(engine::Event<Args...>& event, Fn handler);

  // The mediation SDK met at Initialize; null when none is registered (logged then).
  std::shared_ptr<plugins::IMaxSdk> max_;
  engine::Ref<AdImpressionTracker> impressionTracker_;
  // One removal per callback subscribed, run when the provider goes.
  std::vector<std::function<void()>> unsubscribe_;
  engine::Subscription sdkInitialized_;
};

}  // namespace Tarnwell::HyperCasual
