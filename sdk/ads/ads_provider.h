#pragma once
// The ad network provider as the SDK's mechanisms and facade use it. A component on a child
// of the SDK object; the concrete one comes from AdsProviderFactory.
#include <string>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"

namespace Tarnwell::HyperCasual {

class IAdsProvider : public engine::MonoBehaviour {
 public:
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void Initialize(bool autoCacheInterstitial) = 0;
  virtual void StartCachingInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual bool IsRewardedReady() = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;
  virtual void ShowRewarded(const std::string& placement) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

  engine::Event<> BannerShowEvent;
};

}  // namespace Tarnwell::HyperCasual
