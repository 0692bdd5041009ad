#pragma once
// Keeps one banner at the bottom of the screen: the ad network's, and, when
// "NimboBannerInterval" is N > 0, a house banner of the cross-promotion service on every
// show whose count is a multiple of N. Banners rotate every "BannerRefreshTime" seconds of
// real time (empty or 0: 20). A full-screen ad hides the banner; it comes back afterwards
// only while the game still wants one (bannerShouldBeShowed, cleared only by a hide on the
// game's behalf). A house banner object serves several house turns until it has been on
// screen longer than the refresh time in total.
//
// On the SDK object's child "BannerMechanism"; Instance is the one made last. Main thread only.
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/crosspromo/i_ad.h"
#include "sdk/ads/ads_provider.h"

namespace Tarnwell::HyperCasual {

class BannerMechanism final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "BannerMechanism";
  static constexpr const char* kRefreshTimeKey = "BannerRefreshTime";
  static constexpr const char* kIntervalKey = "NimboBannerInterval";
  static constexpr float kDefaultRefreshSeconds = 20.0f;
  static constexpr float kQueuedShowRetrySeconds = 1.0f;

  static BannerMechanism* Instance();
  static bool BannerOnScreen();

  engine::Event<> BannerShown;
  engine::Event<>& BannerShowedEvent() { return BannerShown; }

  IAdsProvider* AdsProvider() const { return adsProvider.get(); }
  void SetAdsProvider(IAdsProvider& provider);

  void ShowBanner();
  void HideBanner(bool userAction);
  void FullscreenAdShowed();
  void AfterFullscreenAd();
  void ReloadBanners();
  void CatchBanner();

  bool bannerOnScreen = false;
  bool bannerShouldBeShowed = false;
  int count = 0;
  int interval = 0;
  float timer = 0.0f;  // real seconds since start when the current banner was shown
  float refreshTimer = 0.0f;
  bool timerRunning = false;
  float nimboBannerTime = 0.0f;
  bool nimboOnScreen = false;
  bool interstitialOnScreen = false;
  bool bannerQueued = false;
  engine::Ref<IAdsProvider> adsProvider;
  std::shared_ptr<Velmora::CrossPromo::IAd> currentlyDisplayedCrossPromoBanner;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ReadRefreshTime();
  void ReadInterval();
  engine::Routine ShowWhenProviderArrives();

  engine::Subscription catchBanner_;
  engine::Subscription houseShown_;
  std::vector<engine::Subscription> facadeEvents_;
};

}  // namespace Tarnwell::HyperCasual
