#pragma once
// The desktop's attribution SDK. After startSDK the install's conversion data is sent to the
// callback object as onConversionDataSuccess, a JSON object text as the SDK gives it:
//
//   {"af_status":"Organic","is_first_launch":true}
//   {"af_status":"Non-organic","media_source":"ads_net","campaign":"spring","is_first_launch":true}
//
// The device settings' "attribution" entry picks the answer (no media source: organic) and
// its delay (default 1 s of real time; a delay past the SDK's own time-out tests that path).
// The AppsFlyer id is kept in <persistentDataPath>/appsflyer_id so it lasts per installation.
// Every call is recorded for tests. The developer key is a secret of the publisher's account:
// only its last four characters are ever recorded or logged.
//
// Threads: main thread (the answer is posted to the engine's dispatcher).
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/bounded_record.h"
#include "plugins/api/apps_flyer_sdk.h"

namespace plugins {

class AppsFlyer final : public IAppsFlyerSdk {
 public:
  static constexpr const char* kIdFileName = "appsflyer_id";
  static constexpr double kDefaultAnswerSeconds = 1.0;

  static const std::shared_ptr<AppsFlyer>& Shared();

  void initSDK(const std::string& devKey, const std::string& appId, const std::string& callbackObject) override;
  void setCustomerUserId(const std::string& id) override;
  void startSDK() override;
  std::string getAppsFlyerId() override;
  void setAdditionalData(const std::map<std::string, std::string>& data) override;
  void updateServerUninstallToken(const std::string& token) override;

  // "initSDK <appId> key …abcd", "setCustomerUserId <id>", "startSDK", "setAdditionalData mediation=AL", …
  std::vector<std::string> RecordedCalls() const;
  void Reset();

  // The conversion data text for a media source and campaign (empty source: organic).
  static std::string ConversionData(const std::string& mediaSource, const std::string& campaign);
  static std::string MaskedKey(const std::string& key);

 private:
  void Note(std::string call);

  mutable std::mutex mutex_;
  engine::BoundedRecord<std::string> calls_;
  std::string callbackObject_;
};

}  // namespace plugins
