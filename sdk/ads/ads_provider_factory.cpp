/*
 * Hands out the ad provider, either from a replacement factory or as a new child of the SDK
 * object.
 */
#include "sdk/ads/ads_provider_factory.h"

#include "engine/core/scene.h"
#include "sdk/ads/app_lovin_provider.h"

namespace Tarnwell::HyperCasual {
namespace {

AdsProviderFactory::Create g_factory;

}  // namespace

IAdsProvider& AdsProviderFactory::CreateProvider(engine::GameObject& sdkObject) {
  // A set factory must create and attach the component itself; no child is made for it here.
  if (g_factory) return g_factory(sdkObject);
  engine::GameObject& child = sdkObject.scene().CreateObject(kMediationProviderName, &sdkObject.transform());
  return child.AddComponent<AppLovinProvider>();
}

void AdsProviderFactory::SetFactory(Create create) { g_factory = std::move(create); }

}  // namespace Tarnwell::HyperCasual
