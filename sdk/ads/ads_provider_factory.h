#pragma once
// Where the SDK gets its ad provider: one child object of the SDK object carrying the
// provider component. The ad network's provider replaces the default here; until then the
// default is a provider that never fills, on a child named after the mediation provider.
#include <functional>

#include "engine/core/game_object.h"
#include "sdk/ads/ads_provider.h"

namespace Tarnwell::HyperCasual {

class AdsProviderFactory {
 public:
  static constexpr const char* kMediationProviderName = "AppLovinProvider";

  using Create = std::function<IAdsProvider&(engine::GameObject& sdkObject)>;

  static IAdsProvider& CreateProvider(engine::GameObject& sdkObject);
  // Empty: back to the default.
  static void SetFactory(Create create);
};

}  // namespace Tarnwell::HyperCasual
