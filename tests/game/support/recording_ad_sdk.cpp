/*
 * Notes the ad requests and events before forwarding them to the base class, so a rewarded request
 * that is held back still appears in the record, while the readiness and remote value questions
 * are answered without being noted.
 */
#include "tests/game/support/recording_ad_sdk.h"

#include <algorithm>
#include <utility>

namespace gametest {

// Both lists grow together here and nowhere else, which keeps each timer at the index of its call.
void RecordingAdSdk::Note(std::string call) {
  calls.push_back(std::move(call));
  timers_.push_back(clock ? clock->adTimer : 0);
}

// Compares the whole text, so a placement must be included, as in "ShowRewarded default".
int RecordingAdSdk::Count(std::string_view call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::vector<int> RecordingAdSdk::TimersOf(std::string_view call) const {
  std::vector<int> timers;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == call) timers.push_back(timers_[i]);
  }
  return timers;
}

void RecordingAdSdk::StartLumaSDK() {
  Note("StartLumaSDK");
  AdSdkCalls::StartLumaSDK();
}

bool RecordingAdSdk::InitializationComplete() {
  return initializationComplete.has_value() ? *initializationComplete : AdSdkCalls::InitializationComplete();
}

void RecordingAdSdk::ShowBanner() {
  Note("ShowBanner");
  AdSdkCalls::ShowBanner();
}

void RecordingAdSdk::ShowInterstitial(const std::string& placement) {
  Note("ShowInterstitial " + placement);
  AdSdkCalls::ShowInterstitial(placement);
}

void RecordingAdSdk::ShowRewarded(const std::string& placement) {
  Note("ShowRewarded " + placement);
  if (!holdRewarded) AdSdkCalls::ShowRewarded(placement);
}

void RecordingAdSdk::SendEvent(const std::string& name) {
  events.push_back(name);
  AdSdkCalls::SendEvent(name);
}

void RecordingAdSdk::SendEvent(const std::string& name, const Tarnwell::HyperCasual::AnalyticsParameters& parameters) {
  events.push_back(name);
  AdSdkCalls::SendEvent(name, parameters);
}

std::string RecordingAdSdk::GetValueForKey(const std::string& key) {
  const auto found = remote.find(key);
  // A key stored with an empty value still counts as found and is not passed on.
  return found != remote.end() ? found->second : AdSdkCalls::GetValueForKey(key);
}

}  // namespace gametest
