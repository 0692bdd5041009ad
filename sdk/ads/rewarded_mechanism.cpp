#include "sdk/ads/rewarded_mechanism.h"

namespace Tarnwell::HyperCasual {

void RewardedMechanism::ShowRewarded(const std::string& placement) {
  if (IAdsProvider* provider = provider_.get(); provider != nullptr && provider->IsRewardedReady()) {
    provider->ShowRewarded(placement);
    return;
  }
  StartCoroutine(FailAtEndOfFrame(placement));
}

engine::Routine RewardedMechanism::FailAtEndOfFrame(std::string placement) {
  co_await engine::WaitForEndOfFrame{};
  VideoFailEvent.Invoke(placement);
}

}  // namespace Tarnwell::HyperCasual
