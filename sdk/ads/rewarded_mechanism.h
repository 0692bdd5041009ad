#pragma once
// Serves rewarded-video requests from the ad network's video or a rewarded house ad of the
// cross-promotion service, and ends each request with exactly one of success, failure or
// cancellation. "NimboRewardedInterval" (re-read after every successful remote fetch) sets
// cpRewardedInterval with the interstitial mechanism's meaning: below 0 never a house ad, 0
// only when the network has no video, N > 0 also every N-th request.
//
// One ending per request is this mechanism's promise, whatever the sources do: an ending
// with no request open (a second close, a display failure after the reward's ending, a
// callback arriving late) is dropped with a warning. A request that cannot be served fails
// at the end of its frame, never inside the call. The facade hears each ending first and
// passes it to the game before anyone else (LumaSDK::ReportRewardedOutcome).
//
// On the SDK object's child "RewardedMechanism". Main thread only.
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

class RewardedMechanism : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "RewardedMechanism";
  static constexpr const char* kIntervalKey = "NimboRewardedInterval";

  engine::Event<> VideoCachedSuccessfulEvent;
  engine::Event<std::string> VideoDisplayEvent;
  engine::Event<> VideoSuccessEvent;
  engine::Event<std::string> VideoFailEvent;
  engine::Event<> VideoCanceledEvent;
  engine::Event<> VideoClickEvent;

  void Initialize();
  // Only the first provider is taken.
  void SetAdsProvider(IAdsProvider& provider);
  void ShowRewarded(const std::string& placement);
  bool IsRewardedReady(const std::string& placement);
  bool IsRewardedShowed();
  bool IsCpRewardedReady();
  void GetConfiguration();

  // Requests not yet ended.
  int openRequests() const { return openRequests_; }

  int normalAdsCounter = 0;
  int cpRewardedInterval = -1;
  std::shared_ptr<Velmora::CrossPromo::IRewardedAd> cpRewarded;
  std::string lastPlacement;
  engine::Ref<IAdsProvider> adsProvider;

 protected:
  virtual void OnVideoCachedSuccessfulEvent() { VideoCachedSuccessfulEvent.Invoke(); }
  virtual void OnVideoDisplayEvent(const std::string& placement) { VideoDisplayEvent.Invoke(placement); }
  virtual void OnVideoSuccessEvent();
  virtual void OnVideoFailEvent(const std::string& placement);
  virtual void OnVideoCanceledEvent();
  virtual void OnVideoClickEvent() { VideoClickEvent.Invoke(); }

  void OnDestroy() override;

 private:
  bool CloseRequest(const char* ending);
  void LoadCpRewarded();
  void DestroyCpRewarded();
  void ShowHouseAd();
  engine::Routine OnHouseClose(std::shared_ptr<Velmora::CrossPromo::IRewardedAd> ad);
  engine::Routine OnHouseFailure();
  engine::Routine FailAtEndOfFrame();

  int openRequests_ = 0;
  engine::Subscription fetched_;
  std::vector<engine::Subscription> houseTokens_;
  std::vector<std::function<void()>> providerUnsubscribe_;
};

}  // namespace Tarnwell::HyperCasual
