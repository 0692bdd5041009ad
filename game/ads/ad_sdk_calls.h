#pragma once
// The SDK facade and remote-configuration calls AdManager makes, behind one seam: by default
// each goes straight to LumaSDK or FirebaseRemoteConfig; a test or a bot puts a subclass in
// place (AdManager::SetSdkCalls) to record or script them.
#include <string>

#include "sdk/analytics/analytics_parameter.h"

namespace marudo {

class AdSdkCalls {
 public:
  virtual ~AdSdkCalls() = default;
  virtual void StartLumaSDK();
  virtual bool InitializationComplete();
  virtual void ShowBanner();
  virtual void ShowInterstitial(const std::string& placement);
  virtual void ShowRewarded(const std::string& placement);
  virtual void SendEvent(const std::string& name);
  virtual void SendEvent(const std::string& name, const Tarnwell::HyperCasual::AnalyticsParameters& parameters);
  virtual std::string GetValueForKey(const std::string& key);
};

}  // namespace marudo
