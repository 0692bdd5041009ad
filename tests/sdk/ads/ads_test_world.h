/*
 * Gives ad tests a base fixture and the doubles it plugs into the SDK. AdsTest registers the
 * consent, house-ad and remote-config doubles as it is built; a test then calls Start, which
 * writes the local configuration, sets the provider factory and starts the SDK. From there the
 * SDK's calls land in the doubles' logs and counters, while the test changes their flags, raises
 * their events or delivers remote values through Remote. Configuration and factory have to be in
 * place before the SDK starts, because it reads them on the way up.
 */
#pragma once
// A started SDK with its ads running against doubles: the player's consent granted, a
// scripted ad provider made by the factory (or the real provider over a scripted mediation
// SDK), remote values the test sets, and a house-ad service whose ads the test drives.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/native/native_plugins.h"
#include "engine/platform/native/native_receivers.h"
#include "framework/core/core.h"
#include "framework/core/i_service.h"
#include "framework/crosspromo/i_cross_promo_service.h"
#include "framework/privacy/i_consent_service.h"
#include "plugins/api/native_firebase_remote_config.h"
#include "sdk/ads/ads_provider.h"
#include "sdk/ads/ads_provider_factory.h"
#include "sdk/ads/banner_mechanism.h"
#include "sdk/ads/interstitial_mechanism.h"
#include "sdk/ads/rewarded_mechanism.h"
#include "sdk/luma_sdk.h"
#include "sdk/luma_sdk_configuration.h"
#include "sdk/remote_config/firebase_remote_config.h"
#include "tests/sdk/sdk_test_world.h"

namespace adstest {

using Velmora::CrossPromo::AdUnit;
using Velmora::Privacy::ConsentStatus;
using Velmora::Privacy::ConsentType;

// Answers Granted whatever type is asked about and ignores attempts to change it, so ads are not
// held back by consent. Its change event is not raised by the class itself.
class GrantedConsent final : public Velmora::Initialization::IService, public Velmora::Privacy::IConsentService {
 public:
  bool IsInitialized() const override { return true; }
  void Initialize() override {}
  void Deinitialize() override {}
  engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() override { return changed_; }
  ConsentStatus GetConsentStatus(ConsentType) override { return ConsentStatus::Granted; }
  void SetConsentStatus(ConsentType, ConsentStatus) override {}
  // Both requests return the task of a source that is given no result, so code awaiting a consent
  // dialog stays suspended.
  engine::Task<Velmora::Privacy::ConsentViewResult> AskForConsentAsync(ConsentType) override { return never_.task(); }
  engine::Task<Velmora::Privacy::ConsentViewResult> OpenConsentManagementAsync() override { return never_.task(); }

 private:
  engine::Event<ConsentType, ConsentStatus> changed_;
  engine::TaskCompletionSource<Velmora::Privacy::ConsentViewResult> never_;
};

// A house ad whose events the test raises; `log` collects what the SDK asked of it. The log
// is shared: the SDK may drop its ads after the service is gone, while the world ends.
class HouseAd : public Velmora::CrossPromo::IRewardedAd {
 public:
  HouseAd(std::string name, std::shared_ptr<std::vector<std::string>> log) : name_(std::move(name)), log_(std::move(log)) {}
  void Show() override {
    log_->push_back("show " + name_);
    // With showsAtOnce the Shown event fires inside Show, before the caller gets control back. A
    // test that clears the flag raises Shown itself and so controls the time in between.
    if (showsAtOnce) Shown.Invoke();
  }
  // Only raises the event; unlike showing, hiding and destroying, a click leaves no entry in the
  // log.
  void Click() override { Clicked.Invoke(); }
  void Hide() override { log_->push_back("hide " + name_); }
  void Destroy() override { log_->push_back("destroy " + name_); }
  void Impress() override {}
  // Read at the moment the SDK asks, so a test can set grant after the ad is already on screen.
  bool GrantReward() const override { return grant; }

  bool grant = false;
  bool showsAtOnce = true;

 private:
  std::string name_;
  std::shared_ptr<std::vector<std::string>> log_;
};

// Hands out a fresh house ad per request while `available`; `requests` counts every ask.
class HouseAds final : public Velmora::Initialization::IService, public Velmora::CrossPromo::ICrossPromoService {
 public:
  bool IsInitialized() const override { return true; }
  void Initialize() override {}
  void Deinitialize() override {}
  // Goes through the other overload, so a request is counted once whichever form is used.
  std::shared_ptr<Velmora::CrossPromo::IAd> GetAd(AdUnit unit) override { return GetAd(unit, "default"); }
  std::shared_ptr<Velmora::CrossPromo::IAd> GetAd(AdUnit unit, const std::string&) override {
    // Counted before the availability check, so a request that gets no ad counts too.
    ++requests[unit];
    if (!available) return nullptr;
    // Names run house1, house2 and so on, which tells the ads apart in the shared log. The pointer
    // kept in last lets the test drive the newest one.
    last = std::make_shared<HouseAd>("house" + std::to_string(++made), logStore);
    return last;
  }

  bool available = true;
  int made = 0;
  std::map<AdUnit, int> requests;
  std::shared_ptr<HouseAd> last;
  // Has to stand before log, which is a reference to the vector held here.
  std::shared_ptr<std::vector<std::string>> logStore = std::make_shared<std::vector<std::string>>();
  std::vector<std::string>& log = *logStore;
};

// An ad provider whose readiness the test sets; shows are logged and ended by the test.
class ScriptedProvider final : public Tarnwell::HyperCasual::IAdsProvider {
 public:
  // The mode is stored and not logged, so a test reads it from autoInterstitialCaching.
  void Initialize(bool autoCaching) override { autoInterstitialCaching = autoCaching; }
  void SetConsent(bool) override {}
  void StartCachingInterstitial() override { log.push_back("cache"); }
  bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
  void ShowAdWithLocation(const std::string& placement) override { log.push_back("network interstitial " + placement); }
  bool IsVideoAvailable(const std::string&) override { return videoReady; }
  bool IsVideoShowed() override { return false; }
  // Only logs the request. No success or cancel event follows until the test raises one.
  void ShowVideo(const std::string& placement) override { log.push_back("network video " + placement); }
  void ShowBanner() override {
    log.push_back("network banner");
    // The banner counts as shown at once, within the call.
    BannerShowEvent.Invoke();
  }
  void HideBanner() override { log.push_back("hide network banner"); }

  bool autoInterstitialCaching = true;
  bool interstitialReady = true;
  bool videoReady = true;
  std::vector<std::string> log;
};

// getInstance hands out this same object through shared_from_this, so it has to be owned by a
// shared_ptr; the fixture's remote member makes it that way.
class ScriptedRemoteConfig final : public plugins::INativeFirebaseRemoteConfig,
                                   public std::enable_shared_from_this<ScriptedRemoteConfig> {
 public:
  std::shared_ptr<INativeFirebaseRemoteConfig> getInstance() override { return shared_from_this(); }
  void initialize(int) override {}
  // Fetching does nothing here; a finished fetch is played by AdsTest::Remote.
  void fetch() override {}
  std::vector<RemoteConfig> getRemoteConfigs() override { return values; }
  std::vector<RemoteConfig> values;
};

class AdsTest : public sdktest::SdkTest {
 protected:
  // The members are built before this body runs, so the house-ad service is registered ahead of
  // Core::Initialize and the consent service after it. The remote-config double is registered here
  // so that it is in place when Start brings up the SDK.
  AdsTest() {
    Velmora::Core::Initialize();
    Velmora::Core::RegisterService<GrantedConsent, Velmora::Privacy::IConsentService>();
    engine::NativePlugins::Register<plugins::INativeFirebaseRemoteConfig>(remote);
  }
  // Runs before the members and the base world are destroyed, so the services go first and the
  // scene after them.
  ~AdsTest() override { Velmora::Core::ShutDown(); }

  // Local configuration values (GetParameter's fallback), then the SDK started with `provider`.
  void Start(const std::map<std::string, std::string>& local = {}, bool withProvider = true, int frames = 2) {
    std::string body;
    std::map<std::string, std::string> values = local;
    // emplace leaves an existing entry alone, so a value given by the test wins over these
    // defaults.
    values.emplace("AppsFlyer_appId", "app");
    values.emplace("AppsFlyer_devKey", "devkey1234");
    values.emplace("Facebook_appId", "fb1");
    // Keys and values go into the property list as they are, so a test passes text without XML
    // markup characters.
    for (const auto& [key, value] : values) body += "<key>" + key + "</key><string>" + value + "</string>";
    Tarnwell::HyperCasual::LumaSDKConfiguration::UsePackagedText(
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + body + "</dict></plist>");
    if (withProvider) {
      // Set only when a scripted provider is wanted. Without it the SDK's own factory makes the
      // provider, as the AppLovin tests need.
      Tarnwell::HyperCasual::AdsProviderFactory::SetFactory([this](engine::GameObject& sdk) -> Tarnwell::HyperCasual::IAdsProvider& {
        ScriptedProvider& made =
            sdk.scene().CreateObject("AppLovinProvider", &sdk.transform()).AddComponent<ScriptedProvider>();
        // Kept so that the test can reach the provider the SDK caused to be made; it stays empty
        // until the factory has run.
        provider = engine::Ref<ScriptedProvider>(made);
        return made;
      });
    }
    Tarnwell::HyperCasual::LumaSDK::StartLumaSDK();
    world.Frames(frames);
  }
  // Remote values as a successful fetch delivers them.
  void Remote(std::vector<plugins::INativeFirebaseRemoteConfig::RemoteConfig> values) {
    // The values are stored before the message is sent, because the SDK asks for them when it
    // hears of the finished fetch.
    remote->values = std::move(values);
    engine::NativeReceivers::SendMessage(Tarnwell::HyperCasual::FirebaseRemoteConfig::kObjectName, "OnFetchSucceeded", "");
    world.Frame();
  }

  // Looks the component up by the name of its scene object on each call, so no pointer is held
  // from one frame to the next. An absent object is reported under the name asked for.
  template <class T>
  T& Mechanism(const char* name) {
    engine::GameObject* object = world.scene().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<T>();
  }
  Tarnwell::HyperCasual::InterstitialMechanism& interstitial() {
    return Mechanism<Tarnwell::HyperCasual::InterstitialMechanism>("InterstitialMechanism");
  }
  Tarnwell::HyperCasual::RewardedMechanism& rewarded() {
    return Mechanism<Tarnwell::HyperCasual::RewardedMechanism>("RewardedMechanism");
  }
  Tarnwell::HyperCasual::BannerMechanism& banner() {
    return Mechanism<Tarnwell::HyperCasual::BannerMechanism>("BannerMechanism");
  }

  HouseAds& houseAds =
      Velmora::Core::RegisterService<HouseAds, Velmora::CrossPromo::ICrossPromoService>();
  std::shared_ptr<ScriptedRemoteConfig> remote = std::make_shared<ScriptedRemoteConfig>();
  engine::Ref<ScriptedProvider> provider;
};

}  // namespace adstest
