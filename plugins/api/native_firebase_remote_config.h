#pragma once
// The publisher's remote-configuration plug-in. The registered object stands for the Java
// class: getInstance is its static factory and answers the plug-in object the caller keeps
// (a desktop implementation may answer itself). Outcomes arrive as messages to the object
// "FirebaseRemoteConfig" (OnInitializeSucceeded, OnFetchSucceeded, ConfigJsonReceiver, …).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plugins {

class INativeFirebaseRemoteConfig {
 public:
  static constexpr std::string_view kClassName = "com.tarnwell.sdk.firebaseremoteconfig.NativeFirebaseRemoteConfig";
  static constexpr std::string_view kReceiverObject = "FirebaseRemoteConfig";

  // One element of the Java list getRemoteConfigs answers (its fields key and value).
  struct RemoteConfig {
    std::string key;
    std::string value;
    friend bool operator==(const RemoteConfig&, const RemoteConfig&) = default;
  };

  virtual ~INativeFirebaseRemoteConfig() = default;

  virtual std::shared_ptr<INativeFirebaseRemoteConfig> getInstance() = 0;
  virtual void initialize(int minimumFetchIntervalSeconds) = 0;
  virtual void fetch() = 0;
  // The values of the last successful fetch, in the plug-in's order.
  virtual std::vector<RemoteConfig> getRemoteConfigs() = 0;
};

}  // namespace plugins
