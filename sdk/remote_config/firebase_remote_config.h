#pragma once
// Remote configuration: the key/value texts the publisher sets in Firebase Remote Config. The
// component lives on the SDK's child object "FirebaseRemoteConfig", created once the player
// has answered the analytics consent; until then, and until a fetch has filled its values,
// every key reads as an empty text and every reader keeps its built-in value.
//
// The native plug-in answers by message to the object "FirebaseRemoteConfig" (never inside
// the call that asked). A later successful fetch replaces every value; a failed one keeps
// them. Values live in memory only; caching between runs is the plug-in's business.
//
// Main thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/platform/native/native_message_receiver.h"
#include "plugins/api/native_firebase_remote_config.h"

namespace Tarnwell::HyperCasual {

class FirebaseRemoteConfig final : public engine::NativeMessageReceiver {
 public:
  static constexpr const char* kObjectName = "FirebaseRemoteConfig";
  static constexpr int kMinimumFetchIntervalSeconds = 3600;

  FirebaseRemoteConfig();
  ~FirebaseRemoteConfig() override;

  // Marks remote configuration initialised and starts the plug-in with the one-hour interval.
  static void Initialize();
  // Starts the plug-in with no minimum interval (a developer's build; nothing here calls it).
  static void TestMode();
  static void FetchFirebaseRemoteConfig();
  // The fetched text for the key; empty when there is no instance or no such key.
  static std::string GetValueForKey(const std::string& key);

  static bool FirebaseConfigReady();
  static bool FirebaseConfigFetched();
  static bool FirebaseConfigInitialized();
  // Forgets the process's flags and subscribers (tests that start the SDK again in one process).
  static void ResetStaticState();

  static inline engine::Event<> FirebaseRemoteConfigInitializedSuccessfulEvent;
  static inline engine::Event<> FirebaseRemoteConfigInitializedFailEvent;
  static inline engine::Event<> FirebaseRemoteConfigFetchedSuccessfulEvent;
  static inline engine::Event<> FirebaseRemoteConfigForceFetchedSuccessfulEvent;
  static inline engine::Event<> FirebaseRemoteConfigFetchedFailEvent;

  // Callbacks of the plug-in, by these names.
  void OnInitializeSucceeded();
  void ConfigInitialized(const std::string& msg);
  void OnInitializeFailed();
  void OnFetchFailed();
  void ConfigLoadFailed(const std::string& msg);
  void OnFetchSucceeded();
  void OnForceFetchSucceeded();
  void ConfigJsonReceiver(const std::string& json);

 private:
  static void InitializeNative(int minimumFetchIntervalSeconds);
  void GetRemoteConfigData();
  void FetchSucceeded();
  void FetchFailed();

  std::shared_ptr<plugins::INativeFirebaseRemoteConfig> remoteConfigJava_;
  std::map<std::string, std::string, std::less<>> remoteConfigs_;
};

}  // namespace Tarnwell::HyperCasual
