#pragma once
// The provider of a build without an ad network: it initialises, has nothing to show and
// never fills, so every request falls back to what the mechanisms do without an ad.
#include "sdk/ads/ads_provider.h"

namespace Tarnwell::HyperCasual {

class NeverFillingAdsProvider final : public IAdsProvider {
 public:
  void SetConsent(bool hasConsent) override { consent_ = hasConsent; }
  void Initialize(bool autoCacheInterstitial) override {
    initialized_ = true;
    autoCacheInterstitial_ = autoCacheInterstitial;
  }
  void StartCachingInterstitial() override {}
  bool IsInterstitialReady() override { return false; }
  bool IsRewardedReady() override { return false; }
  void ShowInterstitial(const std::string&) override {}
  void ShowRewarded(const std::string&) override {}
  void ShowBanner() override {}
  void HideBanner() override {}

  bool consent() const { return consent_; }
  bool initialized() const { return initialized_; }
  bool autoCacheInterstitial() const { return autoCacheInterstitial_; }

 private:
  bool consent_ = false;
  bool initialized_ = false;
  bool autoCacheInterstitial_ = true;
};

}  // namespace Tarnwell::HyperCasual
