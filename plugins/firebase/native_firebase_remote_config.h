#pragma once
// The desktop's Firebase Remote Config. A fetch reads the publisher's values from a JSON
// object, either the file <persistentDataPath>/remote_config.json or, when a URL is set, the
// body of a GET to it:
//
//   {"INTERSTITIAL_AD_TIME_INTERVAL": "30", "RV_RESET_INT_QUEUE": 5, "NimboBannerInterval": "2"}
//
// Texts are kept as they are, numbers and booleans as JSON writes them ("5", "true"); a
// member that is null, a list or an object has no text form and is left out (logged). No
// file means the publisher set no values: the fetch succeeds with none. An unreadable file,
// text that is not a JSON object or a failed GET is a failed fetch ("OnFetchFailed", logged
// with the reason) and keeps the last values.
//
// As Firebase does, a fetch within the minimum interval of the last successful one answers
// the values already fetched without reading again (so an edit reaches the game on its next
// launch). Intervals run on the engine's real-time clock. Outcomes are messages to
// "FirebaseRemoteConfig", sent after the call returns.
//
// Threads: any (the plug-in contract); the HTTP fetch itself is started and completes on the
// main thread. One mutex guards the values.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "plugins/api/native_firebase_remote_config.h"

namespace plugins {

class NativeFirebaseRemoteConfig final : public INativeFirebaseRemoteConfig,
                                         public std::enable_shared_from_this<NativeFirebaseRemoteConfig> {
 public:
  static constexpr const char* kFileName = "remote_config.json";

  struct ParsedValues {
    std::vector<RemoteConfig> values{};
    std::string error{};                 // set when the text cannot be used at all
    std::vector<std::string> skipped{};  // members without a text form
  };

  // The process's stand-in, the one RegisterDesktopPlugins registers.
  static const std::shared_ptr<NativeFirebaseRemoteConfig>& Shared();

  std::shared_ptr<INativeFirebaseRemoteConfig> getInstance() override;
  void initialize(int minimumFetchIntervalSeconds) override;
  void fetch() override;
  std::vector<RemoteConfig> getRemoteConfigs() override;

  // Empty: the file in the data folder. Only http and https URLs are fetched.
  void SetSourceUrl(std::string url);
  // Back to launch state: no values, no fetch remembered, the file as source.
  void Reset();

  static ParsedValues ParseValues(const std::string& text);

 private:
  void FetchFromFile();
  void FetchFromUrl(const std::string& url);
  void Finish(const ParsedValues& parsed, const std::string& source);

  std::mutex mutex_;
  std::vector<RemoteConfig> values_;
  int minimumFetchIntervalSeconds_ = 0;
  std::optional<double> lastSuccessRealtime_;
  std::string sourceUrl_;
};

}  // namespace plugins
