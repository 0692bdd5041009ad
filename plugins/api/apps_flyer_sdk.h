#pragma once
// The attribution SDK's published calls. Its callbacks arrive as messages to the object named
// at initSDK (onConversionDataSuccess with the conversion data as a JSON object text,
// onConversionDataFail, onAppOpenAttribution, …), after the call that caused them.
#include <map>
#include <string>
#include <string_view>

namespace plugins {

class IAppsFlyerSdk {
 public:
  static constexpr std::string_view kClassName = "com.appsflyer.unity.AppsFlyerAndroidWrapper";

  virtual ~IAppsFlyerSdk() = default;

  virtual void initSDK(const std::string& devKey, const std::string& appId, const std::string& callbackObject) = 0;
  virtual void setCustomerUserId(const std::string& id) = 0;
  virtual void startSDK() = 0;
  virtual std::string getAppsFlyerId() = 0;
  virtual void setAdditionalData(const std::map<std::string, std::string>& data) = 0;
  virtual void updateServerUninstallToken(const std::string& token) = 0;
};

}  // namespace plugins
