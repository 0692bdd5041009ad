#pragma once
// Where the SDK gets its ad provider: one child object of the SDK object carrying the
// provider component, by default AppLovinProvider on a child named after it. A test puts
// another provider in place with SetFactory.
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
