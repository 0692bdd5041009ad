/*
 * Stands in for the mediation SDK so that tests decide when it starts and what it reports. Calls
 * from the provider are written to a log and have no further effect, apart from the load times
 * kept for rewarded ads. Answers travel the other way: a test fires the events in callbacks itself
 * and sets the ready flags by hand.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "plugins/api/max_sdk.h"

namespace adstest {

// A mediation SDK the test answers for: it initialises when told, loads nothing by itself
// and logs every call with the real time it came at.
class ScriptedMax final : public plugins::IMaxSdk {
 public:
  // Returns the member itself, so the handlers the provider adds are the ones a test fires through
  // callbacks.
  plugins::MaxSdkCallbacks& Callbacks() override { return callbacks; }
  void SetSdkKey(const std::string& key) override { Log("SetSdkKey " + key); }
  void InitializeSdk() override { Log("InitializeSdk"); }
  bool IsInitialized() override { return initialized; }
  void SetUserId(const std::string&) override { Log("SetUserId"); }
  void SetHasUserConsent(bool consent) override { Log(std::string("SetHasUserConsent ") + (consent ? "true" : "false")); }
  void SetDoNotSell(bool doNotSell) override { Log(std::string("SetDoNotSell ") + (doNotSell ? "true" : "false")); }
  void LoadRewardedAd(const std::string& unit) override {
    Log("LoadRewardedAd " + unit);
    // Kept apart from the log text so that a test can measure the gaps between retries or reloads.
    rewardedLoads.push_back(engine::Time::realtimeSinceStartupAsDouble());
  }
  bool IsRewardedAdReady(const std::string&) override { return rewardedReady; }
  void ShowRewardedAd(const std::string& unit, const std::string& placement) override {
    Log("ShowRewardedAd " + unit + " " + placement);
  }
  void LoadInterstitial(const std::string& unit) override { Log("LoadInterstitial " + unit); }
  bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
  void ShowInterstitial(const std::string& unit, const std::string& placement) override {
    Log("ShowInterstitial " + unit + " " + placement);
  }
  void CreateBanner(const std::string& unit, plugins::MaxBannerPosition) override { Log("CreateBanner " + unit); }
  void ShowBanner(const std::string& unit) override { Log("ShowBanner " + unit); }
  void HideBanner(const std::string& unit) override { Log("HideBanner " + unit); }

  void Initialized() {
    // Set before the event, so a handler that asks IsInitialized() gets true.
    initialized = true;
    callbacks.OnSdkInitializedEvent.Invoke({});
  }
  // Compares whole lines, arguments included: "LoadRewardedAd" alone does not match
  // "LoadRewardedAd video1".
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& line : calls) n += line == call ? 1 : 0;
    return n;
  }

  plugins::MaxSdkCallbacks callbacks;
  bool initialized = false;
  // Ready from the start although nothing was loaded; a test that needs an empty network sets it
  // to false.
  bool rewardedReady = true;
  bool interstitialReady = true;
  std::vector<std::string> calls;
  std::vector<double> rewardedLoads;

 private:
  void Log(std::string call) { calls.push_back(std::move(call)); }
};

}  // namespace adstest
