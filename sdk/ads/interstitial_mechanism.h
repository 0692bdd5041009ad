#pragma once
// Interstitials as the facade drives them: shown through the provider when it has one ready.
// House-ad fallbacks and the interval rules belong to the full mechanism; this one serves
// only what the provider has. The first provider handed over is kept.
#include <string>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "sdk/ads/ads_provider.h"

namespace Tarnwell::HyperCasual {

class InterstitialMechanism final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "InterstitialMechanism";

  void Initialize() { initialized_ = true; }
  void SetProvider(IAdsProvider& provider) {
    if (!provider_) provider_ = engine::Ref<IAdsProvider>(provider);
  }
  bool IsInterstitialReady(const std::string&) {
    IAdsProvider* provider = provider_.get();
    return provider != nullptr && provider->IsInterstitialReady();
  }
  void ShowInterstitial(const std::string& placement) {
    if (IAdsProvider* provider = provider_.get(); provider != nullptr && provider->IsInterstitialReady()) {
      provider->ShowInterstitial(placement);
    }
  }
  bool initialized() const { return initialized_; }

  engine::Event<> InterstitialCloseEvent;
  engine::Event<std::string> InterstitialDisplayEvent;
  engine::Event<> InterstitialClickEvent;
  engine::Event<> InterstitialFailEvent;

 private:
  engine::Ref<IAdsProvider> provider_;
  bool initialized_ = false;
};

}  // namespace Tarnwell::HyperCasual
