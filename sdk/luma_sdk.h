#pragma once
// The SDK's single entry point for the game: start-up, ads, parameters, analytics, crash
// reporting and the consent prompts, all static. The SDK's parts are components on children
// of one object "LumaSDK"; the engine runs one scene per application run, so that object
// lasts for the whole run, which is what keeping it across scene loads means here.
//
// Start-up creates the parts that need no consent at once; attribution, Firebase consent,
// remote configuration and the ad provider wait for the player's answer on analytics, and
// every consent change runs the provider check again (each of its steps acts once).
//
// Once the SDK object is destroyed (the application quits) the SDK is over for the process:
// Instance answers null and no call starts it again, so nothing runs during teardown.
//
// Every operation that needs the SDK object starts the SDK on first use, as Instance does.
// Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "sdk/analytics/analytics_parameter.h"
#include "sdk/rewarded_outcome.h"
#include "sdk/rewarded_outcome_listener.h"

namespace Velmora::Privacy {
enum class ConsentType : int;
enum class ConsentStatus : int;
}  // namespace Velmora::Privacy

namespace Tarnwell::HyperCasual {

class AnalyticsTracker;
class AppsFlyerProvider;
class BannerMechanism;
class ConversionValueReporter;
class DeviceRegionMechanism;
class IAdsProvider;
class InterstitialMechanism;
class RewardedMechanism;
class WhitelistMechanism;

struct LumaSDKVersion {
  static constexpr const char* Version = "1.28.0 - ALMAX";
};

class LumaSDK final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "LumaSDK";
  static constexpr const char* kFirstSessionKey = "LumaSDK_FIRST_SESSION";
  static constexpr const char* kNoAdsKey = "LumaSDK_NO_ADS";
  static constexpr const char* providerTag = "AL";
  static constexpr float kDefaultDeeplinkWaitSeconds = 6.0f;

  LumaSDK();
  ~LumaSDK() override;

  // Starts the SDK; does nothing once it was destroyed, when no scene runs, or while it lives.
  static void StartLumaSDK();
  // The SDK component, starting the SDK when there is none; null once destroyed or when no
  // scene runs.
  static LumaSDK* Instance();
  // The ad provider has been created and initialised (or is being initialised).
  static bool InitializationComplete();
  static bool WasDestroyed();

  bool ShouldWaitBeforeIS(float& waitTime) const;
  static void DisableAds(bool pernament);

  static void ShowBanner();
  static void HideBanner();
  static void ShowInterstitial(const std::string& placement);
  // Not blocked by the no-ads flag. The ending reaches the rewarded listener first, then
  // VideoSuccessEvent, VideoFailEvent or VideoCancelEvent.
  static void ShowRewarded(const std::string& placement);
  static void StartCachingInterstitial();
  static bool IsInterstitialReady(const std::string& placement);
  static bool IsRewardedReady(const std::string& placement);
  static bool IsRewardedShowed();

  static std::string GetLocalParameter(const std::string& key);
  static std::string GetRemoteParameter(const std::string& key);
  static std::string GetParameter(const std::string& key);
  static std::string GetAppId();
  static std::string GetDeviceRegion();

  // Replaces the game's listener; an empty one removes it.
  static void SetRewardedListener(RewardedOutcomeListener listener);
  // How a rewarded video's ending is announced: the listener's matching handler, then the
  // facade's matching event.
  static void ReportRewardedOutcome(RewardedOutcome outcome);

  static void SendEvent(const std::string& name);
  static void SendEvent(const std::string& name, const AnalyticsParameters& parameters);
  static void SetProperty(const std::string& propertyName, const std::string& propertyValue);
  static void TrackNoRewardedVideo(const std::string& placement);

  static void CrashlyticsSetCustomKey(const std::string& key, const std::string& value);
  static void CrashlyticsSetCustomKey(const std::string& key, int value);
  static void CrashlyticsSetCustomKey(const std::string& key, float value);
  static void CrashlyticsSetCustomKey(const std::string& key, bool value);
  static void CrashlyticsLogMessage(const std::string& message);
  static void CrashlyticsSetUserId(const std::string& identifier);
  static void CrashlyticsLogException(const std::exception& exception);
  static void SetCrashlyticsCollectionEnabled(bool enabled);

  // Asks the consent service for the privacy-policy and analytics consents and completes
  // when its view has closed (the answer is the service's); at once without a service.
  static engine::Task<void> ShowConsent();
  static void SetReviewMode(bool reviewMode);
  static void ShowWifiSettings();

  // The host's pause and resume; a resume after a pause raises BackFromBackgroundEvent.
  void OnApplicationPause(bool paused);

  // For the SDK's own parts and tests.
  bool isFirstSession() const { return isFirstSession_; }
  bool noAds() const { return noAds_; }
  AppsFlyerProvider* appsFlyer() const;
  IAdsProvider* adsProvider() const;
  const ConversionValueReporter* conversionValueReporter() const { return conversionValueReporter_.get(); }

  // Forgets the process's SDK: destroyed flag, initialisation flag and the facade's
  // subscribers (tests that start the SDK again in one process).
  static void ResetStaticStateForTests();

  static inline engine::Event<> VideoSuccessEvent;
  static inline engine::Event<> VideoFailEvent;
  static inline engine::Event<> VideoCancelEvent;
  static inline engine::Event<> VideoDisplayEvent;
  static inline engine::Event<> VideoClickEvent;
  static inline engine::Event<> InterstitialCloseEvent;
  static inline engine::Event<> InterstitialDisplayEvent;
  static inline engine::Event<> InterstitialClickEvent;
  static inline engine::Event<> InterstitialFailEvent;
  static inline engine::Event<> InitializationStartEvent;
  static inline engine::Event<> BannerDisplayEvent;
  static inline engine::Event<> BackFromBackgroundEvent;
  static inline engine::Event<> FbInitComplete;

 protected:
  void OnDestroy() override;

 private:
  struct State;

  void Start(engine::GameObject& object);
  void CheckAndInitProviders();
  void OnConsentStatusChanged(Velmora::Privacy::ConsentType type, Velmora::Privacy::ConsentStatus status);
  void SubscribeToConsent();
  void UnsubscribeFromConsent();
  void InitAppsFlyer();
  void InitRemoteConfig();
  void StartRemoteConfig();
  void WaitForFetchConfig();
  void InitAds();
  void SetAdEvents();
  void OnFbInitComplete();
  engine::Routine DelayedRemoteConfig(float seconds);
  engine::Routine WaitBeforeInitAdsProvider();
  engine::Task<void> ShowReviewPrompt();

  std::unique_ptr<State> state_;
  std::unique_ptr<ConversionValueReporter> conversionValueReporter_;
  bool isPaused_ = false;
  bool isFirstSession_ = false;
  bool noAds_ = false;
  bool adsInitialized_ = false;
  bool fConsent_ = false;
  bool isFbCcpaSet_ = false;
  bool reviewPopupShowed_ = false;
  bool isFbInitStarted_ = false;
};

}  // namespace Tarnwell::HyperCasual
