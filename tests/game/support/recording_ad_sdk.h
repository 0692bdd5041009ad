#pragma once
// The facade calls of AdManager, written down in order with the ad clock at each, and the
// names of the events it sends. Everything still goes on to the SDK (events reach the
// analytics stand-in and its analytics.jsonl), except that:
//   - a rewarded request is held when holdRewarded is set: the test then ends it as the
//     rewarded mechanism would, through LumaSDK::ReportRewardedOutcome; when it is not set
//     the SDK, having no video, fails the request a frame later;
//   - a key in `remote` is answered from there instead of the SDK's remote configuration;
//   - initializationComplete, when set, answers the readiness question instead of the SDK.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_sdk_calls.h"

namespace gametest {

class RecordingAdSdk final : public marudo::AdSdkCalls {
 public:
  bool holdRewarded = true;
  std::map<std::string, std::string> remote;
  std::optional<bool> initializationComplete;
  // Whose adTimer is written down with each call; null leaves 0.
  engine::Ref<marudo::AdManager> clock;

  // "StartLumaSDK", "ShowBanner", "ShowInterstitial default", "ShowRewarded default".
  std::vector<std::string> calls;
  // The event names, with or without parameters, in the order sent.
  std::vector<std::string> events;

  int Count(std::string_view call) const;
  // The ad clock at each call of that kind, in order.
  std::vector<int> TimersOf(std::string_view call) const;

  void StartLumaSDK() override;
  bool InitializationComplete() override;
  void ShowBanner() override;
  void ShowInterstitial(const std::string& placement) override;
  void ShowRewarded(const std::string& placement) override;
  void SendEvent(const std::string& name) override;
  void SendEvent(const std::string& name, const Tarnwell::HyperCasual::AnalyticsParameters& parameters) override;
  std::string GetValueForKey(const std::string& key) override;

 private:
  void Note(std::string call);

  std::vector<int> timers_;  // parallel to calls
};

}  // namespace gametest
