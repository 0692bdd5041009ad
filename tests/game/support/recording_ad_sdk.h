#pragma once
// The facade calls of AdManager, written down in order. Everything still goes on to the SDK
// (events reach the analytics stand-in and its analytics.jsonl), except that a rewarded
// request is held when holdRewarded is set: the test then ends it as the rewarded mechanism
// would, through LumaSDK::ReportRewardedOutcome.
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/ad_sdk_calls.h"

namespace gametest {

class RecordingAdSdk final : public marudo::AdSdkCalls {
 public:
  bool holdRewarded = true;
  // "StartLumaSDK", "ShowBanner", "ShowInterstitial default", "ShowRewarded default".
  std::vector<std::string> calls;

  int Count(std::string_view call) const;

  void StartLumaSDK() override;
  void ShowBanner() override;
  void ShowInterstitial(const std::string& placement) override;
  void ShowRewarded(const std::string& placement) override;
};

}  // namespace gametest
