#pragma once
// The desktop's Firebase Analytics: what the native plug-in would send to Firebase is written
// to <persistentDataPath>/analytics.jsonl, one JSON object per line, and kept in memory for
// tests (the last few hundred of each kind; the file keeps everything).
//
//   {"event":"level_start","params":{"level_id":"Mugungwha","attempt":"0"}}
//   {"event":"no_tablet"}                          no Bundle at all (an empty one gives "params":{})
//   {"user_property":"ad_network","value":"organic"}
//   {"consent":true}
//   {"remote_config_fetch":"succeeded","values":3}   the desktop remote config's fetches
//
// Parameters keep the Bundle's order; their JSON type follows the Bundle kind (string,
// boolean, int and long as integers, float and double as numbers; a float is written with
// the digits it was given, 0.1f as 0.1). Each line is appended, flushed and closed before the
// call returns, so a crash loses nothing already logged. The folder is looked up per line, so
// a host that moves the data folder gets the new file. A write that fails is logged and the
// event is still recorded; nothing throws into the caller.
//
// The app instance id is a 32-digit hex id kept in <persistentDataPath>/firebase_app_instance_id,
// created on the first request in that folder, so it stays the same across runs as Firebase's
// does per installation. The installation auth token is new per process, as real tokens are
// short-lived. Both answer through NativeReceivers to the object "FirebaseManager".
//
// Threads: any (the plug-in contract); one mutex guards the records and the files.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/bounded_record.h"
#include "engine/platform/native/native_bundle.h"
#include "plugins/api/native_firebase_analytics.h"

namespace plugins {

class FirebaseAnalytics final : public INativeFirebaseAnalytics {
 public:
  static constexpr const char* kEventsFileName = "analytics.jsonl";
  static constexpr const char* kAppInstanceIdFileName = "firebase_app_instance_id";

  struct RecordedEvent {
    std::string name;
    std::optional<engine::NativeBundle> parameters;
    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
  };
  struct RecordedUserProperty {
    std::string name;
    std::string value;
    friend bool operator==(const RecordedUserProperty&, const RecordedUserProperty&) = default;
  };

  // The process's stand-in, the one RegisterDesktopPlugins registers.
  static const std::shared_ptr<FirebaseAnalytics>& Shared();

  void logEvent(const std::string& name, const std::optional<engine::NativeBundle>& parameters) override;
  void setConsent(bool hasConsent) override;
  void setUserProperty(const std::string& name, const std::string& value) override;
  void getAppInstanceId() override;
  void getFirebaseInstallationAuthToken() override;

  std::vector<RecordedEvent> RecordedEvents() const;
  std::vector<RecordedUserProperty> RecordedUserProperties() const;
  // Every consent answer in the order given.
  std::vector<bool> RecordedConsents() const;
  // A fetch of the desktop remote configuration, written beside the events so that one file
  // tells what the SDK did; `values` is how many values the fetch brought (0 when it failed).
  void RecordRemoteConfigFetch(bool succeeded, int values);
  // Forgets the records; the file keeps its lines.
  void ClearRecorded();

  // The JSON line for an event, without the newline.
  static std::string EventLine(const std::string& name, const std::optional<engine::NativeBundle>& parameters);

 private:
  void AppendLine(const std::string& line);
  std::string AppInstanceIdFor(const std::string& folder);

  mutable std::mutex mutex_;
  engine::BoundedRecord<RecordedEvent> events_;
  engine::BoundedRecord<RecordedUserProperty> userProperties_;
  engine::BoundedRecord<bool> consents_;
  std::map<std::string, std::string> appInstanceIds_;  // by data folder
  std::string installationAuthToken_;
};

}  // namespace plugins
