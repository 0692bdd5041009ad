#pragma once
// The bottom banner as the facade drives it: shown and hidden through the provider once one
// is handed over (the first is kept); before that a request is remembered so the banner
// appears when the provider arrives.
#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "sdk/ads/ads_provider.h"

namespace Tarnwell::HyperCasual {

class BannerMechanism final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "BannerMechanism";

  void SetProvider(IAdsProvider& provider) {
    if (provider_) return;
    provider_ = engine::Ref<IAdsProvider>(provider);
    if (wanted_) provider.ShowBanner();
  }
  void ShowBanner() {
    wanted_ = true;
    if (IAdsProvider* provider = provider_.get()) provider->ShowBanner();
  }
  void HideBanner(bool) {
    wanted_ = false;
    if (IAdsProvider* provider = provider_.get()) provider->HideBanner();
  }
  void FullscreenAdShowed() { ++fullscreenAds_; }
  bool wanted() const { return wanted_; }
  int fullscreenAds() const { return fullscreenAds_; }

  engine::Event<> BannerShown;

 private:
  engine::Ref<IAdsProvider> provider_;
  bool wanted_ = false;
  int fullscreenAds_ = 0;
};

}  // namespace Tarnwell::HyperCasual
