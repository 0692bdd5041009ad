#include "tests/game/support/recording_ad_sdk.h"

#include <algorithm>

namespace gametest {

int RecordingAdSdk::Count(std::string_view call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingAdSdk::StartLumaSDK() {
  calls.push_back("StartLumaSDK");
  AdSdkCalls::StartLumaSDK();
}

void RecordingAdSdk::ShowBanner() {
  calls.push_back("ShowBanner");
  AdSdkCalls::ShowBanner();
}

void RecordingAdSdk::ShowInterstitial(const std::string& placement) {
  calls.push_back("ShowInterstitial " + placement);
  AdSdkCalls::ShowInterstitial(placement);
}

void RecordingAdSdk::ShowRewarded(const std::string& placement) {
  calls.push_back("ShowRewarded " + placement);
  if (!holdRewarded) AdSdkCalls::ShowRewarded(placement);
}

}  // namespace gametest
