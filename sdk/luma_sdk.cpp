/*
 * Runs the SDK as one scene object and offers game code static calls that reach it through
 * Instance, which creates it on first use. Start adds child mechanisms and calls
 * CheckAndInitProviders, which runs again on each consent change and when Facebook is ready; flags
 * and references keep finished steps from repeating. Attribution starts once the analytics answer
 * is known, ads after attribution and, if configured, after the remote configuration fetch and the
 * conversion data. InitAds then connects the ad provider to the mechanisms, whose events pass to
 * the tracker and the static events.
 */
#include "sdk/luma_sdk.h"

#include <cctype>
#include <exception>
#include <functional>
#include <typeinfo>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/device/system_services.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/platform/player_prefs.h"
#include "framework/core/core.h"
#include "framework/privacy/i_consent_service.h"
#include "plugins/api/crash_reporting.h"
#include "plugins/api/facebook_sdk.h"
#include "sdk/ads/ads_provider.h"
#include "sdk/ads/ads_provider_factory.h"
#include "sdk/ads/banner_mechanism.h"
#include "sdk/ads/interstitial_mechanism.h"
#include "sdk/ads/rewarded_mechanism.h"
#include "sdk/analytics/ad_impression_tracker.h"
#include "sdk/analytics/analytics_tracker.h"
#include "sdk/analytics/firebase_binding.h"
#include "sdk/attribution/apps_flyer_provider.h"
#include "sdk/attribution/conversion_value_reporter.h"
#include "sdk/device_region_mechanism.h"
#include "sdk/luma_sdk_configuration.h"
#include "sdk/remote_config/firebase_manager.h"
#include "sdk/remote_config/firebase_remote_config.h"
#include "sdk/remote_config/remote_value.h"
#include "sdk/whitelist_mechanism.h"

namespace Tarnwell::HyperCasual {
namespace {

using Velmora::Privacy::ConsentStatus;
using Velmora::Privacy::ConsentType;
using Velmora::Privacy::IConsentService;

// Facade state, main thread only. The instance is a Ref, so it reads as none once the
// object that held it is gone.
engine::Ref<LumaSDK> g_instance;
// Set in OnDestroy; from then on Instance returns null, so late calls during shutdown do not build
// a second SDK. Only the test reset clears it.
bool g_wasDestroyed = false;
// Set when InitAds begins its work, not when the ad network has finished starting.
bool g_initializationComplete = false;
RewardedOutcomeListener g_rewardedListener;

IConsentService* ConsentService() { return Velmora::Core::GetService<IConsentService>(); }

// With no consent service the status is Unknown, which holds back the steps that wait for an
// answer.
ConsentStatus StatusOf(ConsentType type) {
  IConsentService* consent = ConsentService();
  return consent != nullptr ? consent->GetConsentStatus(type) : ConsentStatus::Unknown;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

template <class Fn>
void CallCrashReporting(const char* method, Fn&& call) {
  engine::NativePlugins::Call<plugins::ICrashReporting>(method, std::forward<Fn>(call));
}

// The child sits under the parent in the same scene. Its name matters, since native callbacks are
// addressed to objects by name and CheckAndInitProviders looks the banner up by name.
template <class T>
T& AddChild(engine::GameObject& parent, const char* name) {
  engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  return child.AddComponent<T>();
}

}  // namespace

// What the SDK holds on to between calls. The components live on scene objects, so they are kept
// as Ref and must be tested before use; the subscriptions are kept so that their handlers can be
// removed.
struct LumaSDK::State {
  engine::Ref<InterstitialMechanism> interstitialMechanism;
  engine::Ref<RewardedMechanism> rewardedMechanism;
  engine::Ref<BannerMechanism> bannerMechanism;
  engine::Ref<AnalyticsTracker> analyticsTracker;
  engine::Ref<AppsFlyerProvider> appsFlyer;
  engine::Ref<IAdsProvider> adsProvider;
  engine::Ref<WhitelistMechanism> whitelistMechanism;
  engine::Ref<DeviceRegionMechanism> deviceRegionMechanism;

  // The consent service this SDK listens to, kept to unsubscribe from the same one.
  IConsentService* consentService = nullptr;
  engine::Subscription consentChanged;
  engine::Subscription coreInitialized;
  engine::Subscription coreWillDeinitialize;
  engine::Subscription fetchSucceeded;
  engine::Subscription fetchFailed;
  engine::Subscription conversionData;
  engine::Subscription backFromBackground;
  engine::Subscription remoteInitialized;
  bool remoteConfigStarted = false;
};

LumaSDK::LumaSDK() : state_(std::make_unique<State>()) {}

// State is complete only in this source file, so the destructor that frees it has to be defined
// here.
LumaSDK::~LumaSDK() = default;

void LumaSDK::StartLumaSDK() {
  // Nothing happens after destruction, while an instance lives or, below, with no active scene. In
  // the last case Instance returns null and tries again on its next call.
  if (g_wasDestroyed || g_instance) return;
  engine::Scene* scene = engine::Scene::Active();
  if (scene == nullptr) return;
  engine::GameObject& object = scene->CreateObject(kObjectName);
  LumaSDK& sdk = object.AddComponent<LumaSDK>();
  // Published before Start runs, so a static call made during Start finds this object through
  // Instance and does not create another.
  g_instance = engine::Ref<LumaSDK>(sdk);
  sdk.Start(object);
}

void LumaSDK::Start(engine::GameObject& object) {
  // Comes first, because the parameters read below and in the providers come from this
  // configuration.
  LumaSDKConfiguration::Load();
  conversionValueReporter_ = ConversionValueReporter::Create(Upper(GetLocalParameter("Luma_MidCore")) == "TRUE");

  InterstitialMechanism& interstitial = AddChild<InterstitialMechanism>(object, InterstitialMechanism::kObjectName);
  state_->interstitialMechanism = engine::Ref<InterstitialMechanism>(interstitial);
  interstitial.Initialize();
  RewardedMechanism& rewarded = AddChild<RewardedMechanism>(object, RewardedMechanism::kObjectName);
  state_->rewardedMechanism = engine::Ref<RewardedMechanism>(rewarded);
  rewarded.Initialize();
  // The game's rewarded listener hears every ending from the start: a request made before
  // the ad network starts still fails, and the paused game must hear of it.
  rewarded.VideoSuccessEvent.Add([] { ReportRewardedOutcome(RewardedOutcome::Success); });
  rewarded.VideoFailEvent.Add([](const std::string&) { ReportRewardedOutcome(RewardedOutcome::Fail); });
  rewarded.VideoCanceledEvent.Add([] { ReportRewardedOutcome(RewardedOutcome::Canceled); });

  // The manager is created before the request, since the plug-in's answer is delivered to it.
  AddChild<FirebaseManager>(object, FirebaseManager::kObjectName);
  FirebaseBinding::RequestAppInstanceId();

  // A missing preference reads as 1, so a run that finds no stored 0 counts as the first session.
  // The member keeps that answer for the rest of the run, after the preference has been set to 0.
  if (engine::PlayerPrefs::GetInt(kFirstSessionKey, 1) == 1) {
    isFirstSession_ = true;
    engine::PlayerPrefs::SetInt(kFirstSessionKey, 0);
  }
  if (engine::PlayerPrefs::GetInt(kNoAdsKey, 0) == 1) noAds_ = true;

  SubscribeToConsent();

  state_->whitelistMechanism =
      engine::Ref<WhitelistMechanism>(AddChild<WhitelistMechanism>(object, WhitelistMechanism::kObjectName));
  state_->deviceRegionMechanism =
      engine::Ref<DeviceRegionMechanism>(AddChild<DeviceRegionMechanism>(object, DeviceRegionMechanism::kObjectName));
  state_->analyticsTracker =
      engine::Ref<AnalyticsTracker>(AddChild<AnalyticsTracker>(object, AnalyticsTracker::kObjectName));

  // This first pass acts on consent that is already known; later answers come through
  // OnConsentStatusChanged.
  CheckAndInitProviders();

  // Handlers on process-wide events hold a Ref instead of this, because they can outlive the
  // component; get() is null once it is gone.
  engine::Ref<LumaSDK> self(*this);
  state_->coreInitialized = Velmora::Core::InitializationSucceeded().Add([self] {
    if (LumaSDK* sdk = self.get()) sdk->SubscribeToConsent();
  });
  state_->coreWillDeinitialize = Velmora::Core::WillDeinitialize().Add([self] {
    if (LumaSDK* sdk = self.get()) sdk->UnsubscribeFromConsent();
  });
}

void LumaSDK::SubscribeToConsent() {
  // Start and each later core initialization come here, so the old handler goes first and one
  // change is not handled twice.
  UnsubscribeFromConsent();
  IConsentService* consent = ConsentService();
  if (consent == nullptr) return;
  engine::Ref<LumaSDK> self(*this);
  state_->consentService = consent;
  state_->consentChanged = consent->ConsentStatusChanged().Add([self](ConsentType type, ConsentStatus status) {
    if (LumaSDK* sdk = self.get()) sdk->OnConsentStatusChanged(type, status);
  });
}

void LumaSDK::UnsubscribeFromConsent() {
  // The kept pointer is compared before it is used: if the core now has another service or none,
  // the old one may be gone and must not be touched.
  if (state_->consentService != nullptr && state_->consentService == ConsentService()) {
    state_->consentService->ConsentStatusChanged().Remove(state_->consentChanged);
  }
  state_->consentService = nullptr;
  state_->consentChanged = {};
}

void LumaSDK::OnConsentStatusChanged(ConsentType, ConsentStatus) { CheckAndInitProviders(); }

// Each pass takes the steps whose conditions are met and skips one-time steps already taken, so
// callers need not say what changed. Attribution comes first because the ads step below requires
// it.
void LumaSDK::CheckAndInitProviders() {
  const ConsentStatus analytics = StatusOf(ConsentType::Analytics);
  if (analytics != ConsentStatus::Unknown && !state_->appsFlyer) InitAppsFlyer();

  // Looked up by name in the scene, so repeated passes do not add a second banner object.
  if (gameObject().scene().Find(BannerMechanism::kObjectName) == nullptr) {
    BannerMechanism& banner = AddChild<BannerMechanism>(gameObject(), BannerMechanism::kObjectName);
    state_->bannerMechanism = engine::Ref<BannerMechanism>(banner);
    banner.BannerShown.Add([] { BannerDisplayEvent.Invoke(); });
  }

  // Runs on the first pass with a known analytics answer. The plug-ins receive the choice before
  // the remote configuration starts.
  if (!fConsent_ && analytics != ConsentStatus::Unknown) {
    const bool granted = analytics == ConsentStatus::Granted;
    FirebaseBinding::SetConsent(granted);
    SetCrashlyticsCollectionEnabled(granted);
    InitRemoteConfig();
    fConsent_ = true;
  }

  // With "initialize_after_remote_config" at exactly "TRUE" and nothing fetched yet, this only
  // subscribes, once, to both fetch results, and WaitForFetchConfig goes on from there. Otherwise
  // adsInitialized_ is set before the coroutine starts, so a pass made while it waits does not
  // start another.
  if (!adsInitialized_ && state_->appsFlyer) {
    if (GetLocalParameter("initialize_after_remote_config") == "TRUE" &&
        !FirebaseRemoteConfig::FirebaseConfigFetched()) {
      if (!state_->fetchSucceeded) {
        engine::Ref<LumaSDK> self(*this);
        state_->fetchSucceeded = FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add([self] {
          if (LumaSDK* sdk = self.get()) sdk->WaitForFetchConfig();
        });
        state_->fetchFailed = FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Add([self] {
          if (LumaSDK* sdk = self.get()) sdk->WaitForFetchConfig();
        });
      }
    } else {
      adsInitialized_ = true;
      StartCoroutine(WaitBeforeInitAdsProvider());
    }
  }

  // Read once for the whole pass. The pass that calls Init therefore skips the settings below, and
  // OnFbInitComplete runs a new pass that can apply them.
  const bool fbInitialized = engine::NativePlugins::Call<plugins::IFacebookSdk>(
      "IsInitialized", [](plugins::IFacebookSdk& facebook) { return facebook.IsInitialized(); });
  if (!isFbInitStarted_ && !fbInitialized) {
    isFbInitStarted_ = true;
    engine::Ref<LumaSDK> self(*this);
    const std::string appId = GetLocalParameter("Facebook_appId");
    engine::NativePlugins::Call<plugins::IFacebookSdk>("Init", [&](plugins::IFacebookSdk& facebook) {
      facebook.Init(appId, "en_US", [self] {
        if (LumaSDK* sdk = self.get()) sdk->OnFbInitComplete();
      });
    });
  }
  if (fbInitialized) {
    if (!isFbCcpaSet_ && StatusOf(ConsentType::PrivacyPolicy) == ConsentStatus::Granted) {
      engine::NativePlugins::Call<plugins::IFacebookSdk>(
          "SetDataProcessingOptions", [](plugins::IFacebookSdk& facebook) { facebook.SetDataProcessingOptions({}); });
      isFbCcpaSet_ = true;
    }
    // No flag guards this step: each pass sends the current choice again, so a changed answer
    // reaches Facebook.
    const ConsentStatus idfa = StatusOf(ConsentType::AdvertisingIdentifier);
    if (idfa != ConsentStatus::Unknown) {
      engine::NativePlugins::Call<plugins::IFacebookSdk>("SetAdvertiserTrackingEnabled", [&](plugins::IFacebookSdk& facebook) {
        facebook.SetAdvertiserTrackingEnabled(idfa == ConsentStatus::Granted);
      });
    }
  }

  if (AnalyticsTracker* tracker = state_->analyticsTracker.get()) tracker->TrackNoTablet();
}

void LumaSDK::OnFbInitComplete() {
  FbInitComplete.Invoke();
  CheckAndInitProviders();
}

void LumaSDK::InitAppsFlyer() {
  AppsFlyerProvider& provider = AddChild<AppsFlyerProvider>(gameObject(), AppsFlyerProvider::kObjectName);
  state_->appsFlyer = engine::Ref<AppsFlyerProvider>(provider);
  provider.Initialize(GetLocalParameter("AppsFlyer_appId"), GetLocalParameter("AppsFlyer_devKey"));
}

void LumaSDK::InitRemoteConfig() {
  // With "2.5" the start is delayed by 2.5 s. Text that gives no number, zero or a negative value
  // starts it at once.
  const std::optional<double> delay = RemoteValue::ParseDecimal(GetLocalParameter("delay_for_remote_config"));
  if (delay && *delay > 0.0) {
    StartCoroutine(DelayedRemoteConfig(static_cast<float>(*delay)));
    return;
  }
  StartRemoteConfig();
}

engine::Routine LumaSDK::DelayedRemoteConfig(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  StartRemoteConfig();
}

void LumaSDK::StartRemoteConfig() {
  // Once the configuration is initialized, this keeps a second component and a second set of
  // handlers from being added.
  if (FirebaseRemoteConfig::FirebaseConfigInitialized()) return;
  AddChild<FirebaseRemoteConfig>(gameObject(), FirebaseRemoteConfig::kObjectName);
  state_->remoteConfigStarted = true;
  state_->backFromBackground = BackFromBackgroundEvent.Add([] { FirebaseRemoteConfig::FetchFirebaseRemoteConfig(); });
  FirebaseRemoteConfig::Initialize();
  state_->remoteInitialized = FirebaseRemoteConfig::FirebaseRemoteConfigInitializedSuccessfulEvent.Add(
      [] { FirebaseRemoteConfig::FetchFirebaseRemoteConfig(); });
}

// Both results lead here, so a failed fetch still lets ads start. The flag is tested again because
// a pass of CheckAndInitProviders may already have started them.
void LumaSDK::WaitForFetchConfig() {
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Remove(state_->fetchSucceeded);
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Remove(state_->fetchFailed);
  if (adsInitialized_) return;
  adsInitialized_ = true;
  StartCoroutine(WaitBeforeInitAdsProvider());
}

// Answers whether to wait and, through waitTime, for how long; waitTime is set even when the
// answer is false. Only a first session with "wait_for_deeplink" at exactly "TRUE" waits.
bool LumaSDK::ShouldWaitBeforeIS(float& waitTime) const {
  waitTime = kDefaultDeeplinkWaitSeconds;
  if (!isFirstSession_ || GetLocalParameter("wait_for_deeplink") != "TRUE") return false;
  // Two spellings of the key are accepted, the first winning if both exist. "4" gives 4 s, while a
  // missing key or text that is no number leaves the default.
  std::optional<std::string> text = LumaSDKConfiguration::Find("deeplink_wait_time");
  if (!text) text = LumaSDKConfiguration::Find("deepling_wait_time");
  if (text) {
    const std::optional<double> seconds = RemoteValue::ParseDecimal(*text);
    waitTime = seconds ? static_cast<float>(*seconds) : kDefaultDeeplinkWaitSeconds;
  }
  return true;
}

// Two waits can follow the end of the frame: the fixed one for a first session, then one for
// conversion data in any session. The second does not depend on the network answering, because the
// provider's time-out raises ReceivedConversionData as well.
engine::Routine LumaSDK::WaitBeforeInitAdsProvider() {
  co_await engine::WaitForEndOfFrame{};
  float waitTime = 0.0f;
  if (ShouldWaitBeforeIS(waitTime)) co_await engine::WaitForSecondsRealtime{waitTime};
  AppsFlyerProvider* appsFlyer = state_->appsFlyer.get();
  if (GetLocalParameter("wait_for_deeplink") == "TRUE" && appsFlyer != nullptr && !appsFlyer->HasConversionData()) {
    engine::Ref<LumaSDK> self(*this);
    state_->conversionData = appsFlyer->ReceivedConversionData.Add([self] {
      if (LumaSDK* sdk = self.get()) sdk->InitAds();
    });
    co_return;
  }
  InitAds();
}

void LumaSDK::InitAds() {
  // A late answer after the time-out raises the event again, so the handler is removed before
  // anything else.
  if (AppsFlyerProvider* appsFlyer = state_->appsFlyer.get()) appsFlyer->ReceivedConversionData.Remove(state_->conversionData);
  IConsentService* consent = ConsentService();
  // The flag is static and set before the start event, so a second call stops here and a listener
  // of that event already sees InitializationComplete() as true.
  if (consent == nullptr || g_initializationComplete) return;
  g_initializationComplete = true;
  InitializationStartEvent.Invoke();
  const bool manualCaching = GetLocalParameter("manual_interstitial_caching") == "TRUE";
  // A build for the Huawei store would need that platform's provider; none is part of this
  // program, so the factory's provider serves every store.
  IAdsProvider& provider = AdsProviderFactory::CreateProvider(gameObject());
  // Stored before SetAdEvents, which reads it from there. Consent and handlers are in place before
  // Initialize, so events the provider raises while starting are heard; the mechanisms receive the
  // provider last.
  state_->adsProvider = engine::Ref<IAdsProvider>(provider);
  provider.SetConsent(consent->GetConsentStatus(ConsentType::PrivacyPolicy) == ConsentStatus::Granted);
  SetAdEvents();
  AppsFlyerProvider::SetAdditionalData({{"mediation", providerTag}});
  provider.Initialize(!manualCaching);
  if (BannerMechanism* banner = state_->bannerMechanism.get()) banner->SetAdsProvider(provider);
  if (InterstitialMechanism* interstitial = state_->interstitialMechanism.get()) interstitial->SetAdsProvider(provider);
  if (RewardedMechanism* rewarded = state_->rewardedMechanism.get()) rewarded->SetAdsProvider(provider);
}

void LumaSDK::SetAdEvents() {
  // Handlers capture the tracker as a Ref and test it at each event, since it may be gone by the
  // time an ad event arrives.
  engine::Ref<AnalyticsTracker> tracker = state_->analyticsTracker;
  if (InterstitialMechanism* interstitial = state_->interstitialMechanism.get()) {
    interstitial->InterstitialCloseEvent.Add([] { InterstitialCloseEvent.Invoke(); });
    interstitial->InterstitialDisplayEvent.Add([tracker](const std::string& placement) {
      if (AnalyticsTracker* t = tracker.get()) t->TrackDisplay(AdType::interstitial, placement);
      InterstitialDisplayEvent.Invoke();
    });
    interstitial->InterstitialClickEvent.Add([] { InterstitialClickEvent.Invoke(); });
    interstitial->InterstitialFailEvent.Add([] { InterstitialFailEvent.Invoke(); });
  }
  // The three endings already reach the game and the facade's events (see Start); here
  // only the tracker joins.
  if (RewardedMechanism* rewarded = state_->rewardedMechanism.get()) {
    rewarded->VideoCachedSuccessfulEvent.Add([tracker] {
      if (AnalyticsTracker* t = tracker.get()) t->TrackFill(AdType::rewarded);
    });
    rewarded->VideoCanceledEvent.Add([tracker] {
      if (AnalyticsTracker* t = tracker.get()) t->TrackFill(AdType::rewarded);
    });
    rewarded->VideoClickEvent.Add([] { VideoClickEvent.Invoke(); });
    rewarded->VideoFailEvent.Add([tracker](const std::string& placement) {
      if (AnalyticsTracker* t = tracker.get()) t->TrackAdFail(AdType::rewarded, placement);
    });
    rewarded->VideoDisplayEvent.Add([tracker](const std::string& placement) {
      if (AnalyticsTracker* t = tracker.get()) t->TrackDisplay(AdType::rewarded, placement);
      VideoDisplayEvent.Invoke();
    });
  }
  if (IAdsProvider* provider = state_->adsProvider.get()) {
    provider->BannerShowEvent.Add([tracker] {
      if (AnalyticsTracker* t = tracker.get()) t->TrackDisplay(AdType::banner, "");
      BannerDisplayEvent.Invoke();
    });
  }
}

void LumaSDK::OnDestroy() {
  // Set first, so that Instance gives null to anything that calls during the clean-up. The static
  // events below outlive this object, so its handlers are removed from them.
  g_wasDestroyed = true;
  UnsubscribeFromConsent();
  Velmora::Core::InitializationSucceeded().Remove(state_->coreInitialized);
  Velmora::Core::WillDeinitialize().Remove(state_->coreWillDeinitialize);
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Remove(state_->fetchSucceeded);
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Remove(state_->fetchFailed);
  FirebaseRemoteConfig::FirebaseRemoteConfigInitializedSuccessfulEvent.Remove(state_->remoteInitialized);
  BackFromBackgroundEvent.Remove(state_->backFromBackground);
}

LumaSDK* LumaSDK::Instance() {
  if (g_wasDestroyed) return nullptr;
  if (!g_instance) StartLumaSDK();
  return g_instance.get();
}

bool LumaSDK::InitializationComplete() { return g_initializationComplete; }
bool LumaSDK::WasDestroyed() { return g_wasDestroyed; }

// Puts process-wide state back so that the next test can create an SDK; handlers on the static
// events are dropped too.
void LumaSDK::ResetStaticStateForTests() {
  g_instance = {};
  g_wasDestroyed = false;
  g_initializationComplete = false;
  for (engine::Event<>* event :
       {&VideoSuccessEvent, &VideoFailEvent, &VideoCancelEvent, &VideoDisplayEvent, &VideoClickEvent,
        &InterstitialCloseEvent, &InterstitialDisplayEvent, &InterstitialClickEvent, &InterstitialFailEvent,
        &InitializationStartEvent, &BannerDisplayEvent, &BackFromBackgroundEvent, &FbInitComplete}) {
    event->Clear();
  }
}

// The preference is written before the instance is asked for, so it is stored even without one,
// and an instance created here reads it in Start. With false, the choice is not stored and ends
// with this instance.
void LumaSDK::DisableAds(bool pernament) {
  if (pernament) engine::PlayerPrefs::SetInt(kNoAdsKey, 1);
  if (LumaSDK* sdk = Instance()) sdk->noAds_ = true;
}

void LumaSDK::ShowInterstitial(const std::string& placement) {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr || sdk->noAds_) return;
  InterstitialMechanism* interstitial = sdk->state_->interstitialMechanism.get();
  if (interstitial == nullptr) return;
  // The banner is told only when an ad is ready to cover the screen. The request is passed on
  // either way, leaving the mechanism to deal with one that is not ready.
  if (interstitial->IsInterstitialReady(placement)) {
    if (BannerMechanism* banner = sdk->state_->bannerMechanism.get()) banner->FullscreenAdShowed();
  }
  interstitial->ShowInterstitial(placement);
}

// Unlike interstitials and banners, rewarded ads do not look at noAds_, so they stay available
// after DisableAds.
void LumaSDK::ShowRewarded(const std::string& placement) {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr) {
    engine::Debug::LogError(
        "LumaSDK: ShowRewarded was called with no active scene, so no ending will be reported and a paused "
        "game stays paused; call the SDK from game code inside the frame loop");
    return;
  }
  RewardedMechanism* rewarded = sdk->state_->rewardedMechanism.get();
  if (rewarded == nullptr) return;
  if (rewarded->IsRewardedReady(placement)) {
    if (BannerMechanism* banner = sdk->state_->bannerMechanism.get()) banner->FullscreenAdShowed();
  }
  rewarded->ShowRewarded(placement);
}

void LumaSDK::ShowBanner() {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr || sdk->noAds_) return;
  if (BannerMechanism* banner = sdk->state_->bannerMechanism.get()) banner->ShowBanner();
}

void LumaSDK::HideBanner() {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr || sdk->noAds_) return;
  if (BannerMechanism* banner = sdk->state_->bannerMechanism.get()) banner->HideBanner(true);
}

void LumaSDK::StartCachingInterstitial() {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr || sdk->noAds_) return;
  // Until InitAds has stored a provider, the call has no effect.
  if (IAdsProvider* provider = sdk->state_->adsProvider.get()) provider->StartCachingInterstitial();
}

bool LumaSDK::IsInterstitialReady(const std::string& placement) {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr) return false;
  InterstitialMechanism* interstitial = sdk->state_->interstitialMechanism.get();
  return interstitial != nullptr && interstitial->IsInterstitialReady(placement);
}

bool LumaSDK::IsRewardedReady(const std::string& placement) {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr) return false;
  RewardedMechanism* rewarded = sdk->state_->rewardedMechanism.get();
  return rewarded != nullptr && rewarded->IsRewardedReady(placement);
}

bool LumaSDK::IsRewardedShowed() {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr) return false;
  RewardedMechanism* rewarded = sdk->state_->rewardedMechanism.get();
  return rewarded != nullptr && rewarded->IsRewardedShowed();
}

// A missing key reads as empty text, so tests against "TRUE" fail and the option is off. After
// destruction every key reads as empty.
std::string LumaSDK::GetLocalParameter(const std::string& key) {
  if (g_wasDestroyed) return {};
  return LumaSDKConfiguration::Find(key).value_or("");
}

std::string LumaSDK::GetRemoteParameter(const std::string& key) { return FirebaseRemoteConfig::GetValueForKey(key); }

// A non-empty remote value wins: remote "5" and local "3" give "5", while an empty remote value
// gives "3".
std::string LumaSDK::GetParameter(const std::string& key) {
  std::string remote = GetRemoteParameter(key);
  return remote.empty() ? GetLocalParameter(key) : remote;
}

std::string LumaSDK::GetAppId() { return GetLocalParameter("appId"); }

std::string LumaSDK::GetDeviceRegion() { return DeviceRegionMechanism::GetDeviceLocalization(); }

AppsFlyerProvider* LumaSDK::appsFlyer() const { return state_->appsFlyer.get(); }
IAdsProvider* LumaSDK::adsProvider() const { return state_->adsProvider.get(); }

void LumaSDK::SetRewardedListener(RewardedOutcomeListener listener) { g_rewardedListener = std::move(listener); }

// Rewarded endings from the mechanism all come through here. The game's own handler runs first and
// the static event second, so the event's listeners see what the handler has changed.
void LumaSDK::ReportRewardedOutcome(RewardedOutcome outcome) {
  // Copied first: the handler may replace the listener while it runs.
  std::function<void()> handler;
  const engine::Event<>* event = nullptr;
  switch (outcome) {
    case RewardedOutcome::Success:
      handler = g_rewardedListener.onSuccess;
      event = &VideoSuccessEvent;
      break;
    case RewardedOutcome::Fail:
      handler = g_rewardedListener.onFail;
      event = &VideoFailEvent;
      break;
    case RewardedOutcome::Canceled:
      handler = g_rewardedListener.onCanceled;
      event = &VideoCancelEvent;
      break;
  }
  if (event == nullptr) return;
  if (handler) handler();
  event->Invoke();
}

void LumaSDK::SendEvent(const std::string& name) { FirebaseBinding::LogEvent(name); }

void LumaSDK::SendEvent(const std::string& name, const AnalyticsParameters& parameters) {
  FirebaseBinding::LogEvent(name, parameters);
}

void LumaSDK::SetProperty(const std::string& propertyName, const std::string& propertyValue) {
  FirebaseBinding::SetProperty(propertyName, propertyValue);
}

void LumaSDK::TrackNoRewardedVideo(const std::string& placement) {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr) return;
  if (AnalyticsTracker* tracker = sdk->state_->analyticsTracker.get()) tracker->TrackAdFail(AdType::rewarded, placement);
}

// Values travel as text with a type name beside them: the int 7 goes as "7" and "int", true as
// "true" and "bool".
void LumaSDK::CrashlyticsSetCustomKey(const std::string& key, const std::string& value) {
  CallCrashReporting("setCustomKey", [&](plugins::ICrashReporting& crash) { crash.setCustomKey(key, value, "string"); });
}
void LumaSDK::CrashlyticsSetCustomKey(const std::string& key, int value) {
  CallCrashReporting("setCustomKey",
                     [&](plugins::ICrashReporting& crash) { crash.setCustomKey(key, std::to_string(value), "int"); });
}
void LumaSDK::CrashlyticsSetCustomKey(const std::string& key, float value) {
  CallCrashReporting("setCustomKey", [&](plugins::ICrashReporting& crash) {
    crash.setCustomKey(key, AdImpressionTracker::InvariantText(value), "float");
  });
}
void LumaSDK::CrashlyticsSetCustomKey(const std::string& key, bool value) {
  CallCrashReporting("setCustomKey",
                     [&](plugins::ICrashReporting& crash) { crash.setCustomKey(key, value ? "true" : "false", "bool"); });
}
void LumaSDK::CrashlyticsLogMessage(const std::string& message) {
  CallCrashReporting("log", [&](plugins::ICrashReporting& crash) { crash.log(message); });
}
void LumaSDK::CrashlyticsSetUserId(const std::string& identifier) {
  CallCrashReporting("setUserId", [&](plugins::ICrashReporting& crash) { crash.setUserId(identifier); });
}
void LumaSDK::CrashlyticsLogException(const std::exception& exception) {
  CallCrashReporting("recordException", [&](plugins::ICrashReporting& crash) {
    // std::exception is polymorphic, so typeid gives the real type behind the reference, in the
    // toolchain's own form: Clang on Android names std::runtime_error "St13runtime_error".
    crash.recordException(typeid(exception).name(), exception.what());
  });
}
void LumaSDK::SetCrashlyticsCollectionEnabled(bool enabled) {
  CallCrashReporting("setCrashlyticsCollectionEnabled",
                     [&](plugins::ICrashReporting& crash) { crash.setCrashlyticsCollectionEnabled(enabled); });
}

// Both consents are asked for in one request. Their answers take effect through the
// ConsentStatusChanged handler, not here.
engine::Task<void> LumaSDK::ShowConsent() {
  IConsentService* consent = ConsentService();
  if (consent == nullptr) co_return;
  co_await consent->AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::Analytics);
}

void LumaSDK::SetReviewMode(bool reviewMode) {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr || !reviewMode || sdk->reviewPopupShowed_) return;
  // Only "FALSE", in any case, turns the prompt off; a missing parameter leaves it on. The flag is
  // set after this test, so a value that changes later can still allow the prompt.
  if (Upper(GetParameter("LumaSDK_SHOW_IDFA_POPUP")) == "FALSE") return;
  sdk->reviewPopupShowed_ = true;
  // Nobody awaits this task, so ShowReviewPrompt catches standard exceptions itself and logs them.
  engine::Task<void> prompt = sdk->ShowReviewPrompt();
  (void)prompt;
}

engine::Task<void> LumaSDK::ShowReviewPrompt() {
  try {
    IConsentService* consent = ConsentService();
    // Denied ends here without asking again; Unknown and Granted go on to the request.
    if (consent == nullptr || consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) == ConsentStatus::Denied) {
      co_return;
    }
    co_await consent->AskForConsentAsync(ConsentType::AdvertisingIdentifier);
  } catch (const std::exception&) {
    engine::Debug::LogError("Error while showing popup");
  }
}

void LumaSDK::ShowWifiSettings() { engine::SystemServices::OpenWifiSettings(); }

void LumaSDK::OnApplicationPause(bool paused) {
  if (paused) {
    isPaused_ = true;
    return;
  }
  // A resume with no pause before it is ignored, so BackFromBackgroundEvent, which also triggers a
  // remote configuration fetch once that is started, is raised at most once per pause.
  if (!isPaused_) return;
  isPaused_ = false;
  BackFromBackgroundEvent.Invoke();
}

}  // namespace Tarnwell::HyperCasual
