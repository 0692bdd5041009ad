#pragma once
// The SDK's single entry point for the game: start-up, ads, analytics and the consent prompt,
// all static. The SDK's parts live on one object "LumaSDK" with this component; the engine
// runs one scene per application run, so that object lasts for the whole run, which is what
// keeping it across scene loads means here.
//
// This build has no ad network and no house ads configured, and behaves as the SDK does
// without them: InitializationComplete stays false, banners and interstitials show nothing,
// and a rewarded request ends in failure at the end of the frame it was made in (one frame
// later for a caller outside the frame loop), never inside the call.
//
// Every operation that needs the SDK object starts the SDK on first use, as Instance does.
// Main thread only.
#include <string>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "sdk/analytics/analytics_parameter.h"
#include "sdk/rewarded_outcome.h"
#include "sdk/rewarded_outcome_listener.h"

namespace Tarnwell::HyperCasual {

class LumaSDK final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "LumaSDK";

  // Creates the object "LumaSDK" with this component in the active scene. Does nothing while
  // that object lives, or when no scene runs (the application is not running).
  static void StartLumaSDK();
  // The SDK component, starting the SDK when there is none; null when no scene runs.
  static LumaSDK* Instance();
  // The ad provider has been created and initialised; set by the ad start-up, which this
  // build does not have, so it stays false.
  static bool InitializationComplete();

  static void ShowBanner();
  static void HideBanner();
  static void ShowInterstitial(const std::string& placement);
  // Not blocked by the no-ads flag. The ending reaches the rewarded listener first, then
  // VideoSuccessEvent, VideoFailEvent or VideoCancelEvent.
  static void ShowRewarded(const std::string& placement);

  // Replaces the game's listener; an empty one removes it.
  static void SetRewardedListener(RewardedOutcomeListener listener);
  // How a rewarded video's ending is announced: the listener's matching handler, then the
  // facade's matching event. The rewarded source calls it when a video ends.
  static void ReportRewardedOutcome(RewardedOutcome outcome);

  // Pass-through to the analytics bridge (FirebaseBinding).
  static void SendEvent(const std::string& name);
  static void SendEvent(const std::string& name, const AnalyticsParameters& parameters);
  static void SetProperty(const std::string& propertyName, const std::string& propertyValue);

  // Asks the consent service for the privacy-policy and analytics consents and completes
  // when its view has closed (the answer is the service's); at once when no consent service
  // is registered.
  static engine::Task<void> ShowConsent();

  // Raised on the main thread, after the rewarded listener.
  static inline engine::Event<> VideoSuccessEvent;
  static inline engine::Event<> VideoFailEvent;
  static inline engine::Event<> VideoCancelEvent;

 private:
  engine::Routine FailRewardedAtEndOfFrame();
};

}  // namespace Tarnwell::HyperCasual
