#pragma once
// Rewarded videos as the facade drives them: shown through the provider when it has one
// ready, otherwise a failure reported at the end of the frame of the request (the next frame
// for a request outside the frame loop), never inside it. The first provider handed over is
// kept.
#include <string>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "sdk/ads/ads_provider.h"

namespace Tarnwell::HyperCasual {

class RewardedMechanism final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "RewardedMechanism";

  void Initialize() { initialized_ = true; }
  void SetProvider(IAdsProvider& provider) {
    if (!provider_) provider_ = engine::Ref<IAdsProvider>(provider);
  }
  bool IsRewardedReady(const std::string&) {
    IAdsProvider* provider = provider_.get();
    return provider != nullptr && provider->IsRewardedReady();
  }
  bool IsRewardedShowed() const { return showing_; }
  void ShowRewarded(const std::string& placement);
  bool initialized() const { return initialized_; }

  engine::Event<> VideoCachedSuccessfulEvent;
  engine::Event<> VideoCanceledEvent;
  engine::Event<> VideoClickEvent;
  engine::Event<> VideoSuccessEvent;
  engine::Event<std::string> VideoFailEvent;
  engine::Event<std::string> VideoDisplayEvent;

 private:
  engine::Routine FailAtEndOfFrame(std::string placement);

  engine::Ref<IAdsProvider> provider_;
  bool initialized_ = false;
  bool showing_ = false;
};

}  // namespace Tarnwell::HyperCasual
