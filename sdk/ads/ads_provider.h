#pragma once
// The ad network as the SDK's mechanisms and facade use it. A component on a child of the
// SDK object; the concrete one comes from AdsProviderFactory. Events are raised on the main
// thread; the ones with a text carry the placement (ClickOnBannerEvent: the ad unit).
#include <string>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"

namespace Tarnwell::HyperCasual {

class IAdsProvider : public engine::MonoBehaviour {
 public:
  engine::Event<> AdFailEvent;
  engine::Event<> EndOfAdEvent;
  engine::Event<> InterstitialCachedSuccessfulEvent;
  engine::Event<> InterstitialCachedFailEvent;
  engine::Event<std::string> InterstitialDisplayEvent;
  engine::Event<> InterstitialClickedEvent;
  engine::Event<> GetInterstitialRequestEvent;
  engine::Event<> VideoCachedSuccessfulEvent;
  engine::Event<> VideoCachedFailEvent;
  engine::Event<std::string> VideoDisplayEvent;
  engine::Event<> VideoSuccessEvent;
  engine::Event<std::string> VideoFailEvent;
  engine::Event<> VideoCaneceledEvent;
  engine::Event<> VideoClickEvent;
  engine::Event<> GetVideoRequestEvent;
  engine::Event<> BannerShowEvent;
  engine::Event<> BannerHideEvent;
  engine::Event<> BannerIsNotShownEvent;
  engine::Event<std::string> ClickOnBannerEvent;

  virtual void Initialize(bool autoInterstitialCaching) = 0;
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void StartCachingInterstitial() = 0;
  virtual bool IsInterstitialReady(const std::string& placement) = 0;
  virtual void ShowAdWithLocation(const std::string& placement) = 0;
  virtual bool IsVideoAvailable(const std::string& placement) = 0;
  virtual bool IsVideoShowed() = 0;
  virtual void ShowVideo(const std::string& placement) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

}  // namespace Tarnwell::HyperCasual
