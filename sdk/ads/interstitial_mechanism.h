#pragma once
// Chooses, per interstitial request, between the ad network's interstitial and a house
// interstitial of the cross-promotion service, and turns the outcome of either into one set
// of events. "NimboInterstitialInterval" (re-read after every successful remote fetch) sets
// cpInterstitialInterval: below 0 never a house ad; 0 a house ad only when the network has
// none ready; N > 0 also every N-th request (after N-1 network interstitials).
//
// A request that cannot be served fails at the end of its frame, never inside the call. A
// house interstitial that shows while the banner is up hides the banner and brings it back
// when it closes.
//
// The cross-promotion service is taken from the framework's registry at each use; none
// registered reads as "no house ad". On the SDK object's child "InterstitialMechanism".
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/crosspromo/i_ad.h"
#include "sdk/ads/ads_provider.h"

namespace Tarnwell::HyperCasual {

class InterstitialMechanism final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "InterstitialMechanism";
  static constexpr const char* kIntervalKey = "NimboInterstitialInterval";

  engine::Event<> InterstitialCloseEvent;
  engine::Event<std::string> InterstitialDisplayEvent;
  engine::Event<> InterstitialClickEvent;
  engine::Event<> InterstitialFailEvent;

  void Initialize();
  // Only the first provider is taken.
  void SetAdsProvider(IAdsProvider& provider);
  bool IsInterstitialReady(const std::string& placement);
  void ShowInterstitial(const std::string& placement);
  void StartCachingInterstitial();
  bool IsCpInterstitalReady();
  void GetConfiguration();

  int normalAdsCounter = 0;
  int cpInterstitialInterval = -1;
  std::shared_ptr<Velmora::CrossPromo::IAd> cpInterstitial;
  std::string lastPlacement;
  bool showBannerAgain = false;
  engine::Ref<IAdsProvider> adsProvider;

 protected:
  void OnDestroy() override;

 private:
  void LoadCpInterstitial();
  void DestroyCpInterstitial();
  void ShowHouseAd();
  void OnNetworkClose();
  void OnHouseDisplay();
  engine::Routine OnHouseClose();
  engine::Routine OnHouseFailure();
  engine::Routine FailAtEndOfFrame();

  engine::Subscription fetched_;
  std::vector<engine::Subscription> houseTokens_;
  std::vector<std::function<void()>> providerUnsubscribe_;
};

}  // namespace Tarnwell::HyperCasual
