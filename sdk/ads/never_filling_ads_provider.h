#pragma once
// A provider with no ad network behind it: it initialises, has nothing to show and never
// fills, so every request falls back to what the mechanisms do without an ad. A rewarded
// request fails at the end of its frame, as any provider's unservable request does. Used by
// tests that want the SDK's start-up without the mediation stand-in.
#include <string>

#include "engine/core/routine.h"
#include "sdk/ads/ads_provider.h"

namespace Tarnwell::HyperCasual {

class NeverFillingAdsProvider final : public IAdsProvider {
 public:
  void SetConsent(bool hasConsent) override { consent_ = hasConsent; }
  void Initialize(bool autoInterstitialCaching) override {
    initialized_ = true;
    autoInterstitialCaching_ = autoInterstitialCaching;
  }
  void StartCachingInterstitial() override {}
  bool IsInterstitialReady(const std::string&) override { return false; }
  void ShowAdWithLocation(const std::string&) override {}
  bool IsVideoAvailable(const std::string&) override { return false; }
  bool IsVideoShowed() override { return false; }
  void ShowVideo(const std::string& placement) override { StartCoroutine(FailAtEndOfFrame(placement)); }
  void ShowBanner() override {}
  void HideBanner() override {}

  bool consent() const { return consent_; }
  bool initialized() const { return initialized_; }
  bool autoInterstitialCaching() const { return autoInterstitialCaching_; }

 private:
  engine::Routine FailAtEndOfFrame(std::string placement) {
    co_await engine::WaitForEndOfFrame{};
    VideoFailEvent.Invoke(placement);
  }

  bool consent_ = false;
  bool initialized_ = false;
  bool autoInterstitialCaching_ = true;
};

}  // namespace Tarnwell::HyperCasual
