/*
 * Starts the whole SDK in a test world and checks which services come up, in what order and after
 * how long, for different consent answers, configurations and stored flags. Consent comes from a
 * scripted service, configuration from generated property list text, and attribution and remote
 * values from files in the data directory. These inputs are set before Start, then frames or
 * simulated seconds are run and the scene objects, plug-in records and preferences are inspected.
 * Further tests cover switching ads off, the review prompt and calls made after the SDK object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/platform/device/device_settings.h"
#include "engine/platform/player_prefs.h"
#include "framework/core/core.h"
#include "framework/core/i_service.h"
#include "framework/privacy/i_consent_service.h"
#include "plugins/attribution/apps_flyer.h"
#include "plugins/crashlytics/crash_reporter.h"
#include "plugins/facebook/facebook_sdk.h"
#include "sdk/ads/banner_mechanism.h"
#include "sdk/ads/app_lovin_provider.h"
#include "sdk/attribution/apps_flyer_provider.h"
#include "sdk/luma_sdk.h"
#include "sdk/luma_sdk_configuration.h"
#include "sdk/remote_config/firebase_remote_config.h"
#include "tests/sdk/sdk_test_world.h"
#include "tests/support/test_files.h"

namespace Tarnwell::HyperCasual {
namespace {

using Velmora::Privacy::ConsentStatus;
using Velmora::Privacy::ConsentType;
using Velmora::Privacy::ConsentViewResult;

// A consent service whose statuses the test sets; Answer raises the change as the popup does.
class ScriptedConsentService final : public Velmora::Initialization::IService,
                                     public Velmora::Privacy::IConsentService {
 public:
  bool IsInitialized() const override { return true; }
  void Initialize() override {}
  void Deinitialize() override {}

  engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() override { return changed; }
  // A type without an entry reads as Unknown, which is how a fresh install looks to the SDK.
  ConsentStatus GetConsentStatus(ConsentType type) override {
    const auto found = statuses.find(type);
    return found != statuses.end() ? found->second : ConsentStatus::Unknown;
  }
  // This stores the status without raising the change, unlike Answer.
  void SetConsentStatus(ConsentType type, ConsentStatus status) override { statuses[type] = status; }
  engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentType) override {
    asked.push_back(consentType);
    return answer.task();
  }
  engine::Task<ConsentViewResult> OpenConsentManagementAsync() override { return answer.task(); }

  // The status is stored before the event is raised, so a handler that asks for it reads the new
  // value.
  void Answer(ConsentType type, ConsentStatus status) {
    statuses[type] = status;
    changed.Invoke(type, status);
  }

  std::map<ConsentType, ConsentStatus> statuses;
  engine::Event<ConsentType, ConsentStatus> changed;
  std::vector<ConsentType> asked;
  // No test here sets a result, so a question once asked stays open to the end of the test.
  engine::TaskCompletionSource<ConsentViewResult> answer;
};

// Keys and values are inserted without escaping, so they must not contain markup characters such
// as & or <.
std::string Plist(const std::map<std::string, std::string>& values) {
  std::string body;
  for (const auto& [key, value] : values) body += "<key>" + key + "</key><string>" + value + "</string>";
  return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + body + "</dict></plist>";
}

class LumaSdkStartTest : public sdktest::SdkTest {
 protected:
  // The consent member is initialized before this body runs, so the service is already registered
  // when the core initializes.
  LumaSdkStartTest() {
    Velmora::Core::Initialize();
    Configure({});
  }
  // This runs before the base class destructor, so the core shuts down while the test world still
  // exists.
  ~LumaSdkStartTest() override { Velmora::Core::ShutDown(); }

  // emplace leaves an existing key alone, so a value given by the test wins over these defaults.
  // The tests that call this do so before Start.
  void Configure(std::map<std::string, std::string> values) {
    values.emplace("AppsFlyer_appId", "app");
    values.emplace("AppsFlyer_devKey", "devkey1234");
    values.emplace("Facebook_appId", "fb1");
    LumaSDKConfiguration::UsePackagedText(Plist(values));
  }
  LumaSDK& Start() {
    LumaSDK::StartLumaSDK();
    return *LumaSDK::Instance();
  }
  bool Has(const char* name) { return world.scene().Find(name) != nullptr; }
  // These are two separate raises. During the first one Analytics still has its old status, so the
  // SDK sees a half-answered state before the full one.
  void AnswerAnalytics(ConsentStatus status) {
    consent.Answer(ConsentType::PrivacyPolicy, status);
    consent.Answer(ConsentType::Analytics, status);
  }
  // Frames until the ad provider starts; the real seconds it took, or -1.
  double SecondsUntilAdsStart(double limit) {
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    // The condition is tested before the first frame, so a start that is already complete gives
    // about 0. The result -1 fails the lower bound of each caller. Time counts from this call,
    // which the timed tests make right after answering.
    while (!LumaSDK::InitializationComplete() && engine::Time::realtimeSinceStartupAsDouble() - start < limit) {
      world.Frame();
    }
    return LumaSDK::InitializationComplete() ? engine::Time::realtimeSinceStartupAsDouble() - start : -1.0;
  }
  // Without a media source in the file, this changes just the moment of the answer.
  void SetAttributionDelay(double seconds) {
    testsupport::WriteFile(world.dataDirectory() / "device_settings.json",
                           R"({"attribution": {"delaySeconds": )" + std::to_string(seconds) + "}}");
    engine::DeviceSettings::Reload();
  }

  ScriptedConsentService& consent =
      Velmora::Core::RegisterService<ScriptedConsentService, Velmora::Privacy::IConsentService>();
};

TEST_F(LumaSdkStartTest, AFreshInstallWithoutAnAnswerStartsOnlyWhatNeedsNoConsent) {
  Start();
  // Twelve seconds is longer than the ten-second attribution limit, so what is still missing
  // afterwards is held back by consent and not by a timer.
  world.Seconds(12.0);
  for (const char* name : {"LumaSDK", "InterstitialMechanism", "RewardedMechanism", "FirebaseManager",
                           "WhitelistMechanism", "DeviceRegionMechanism", "AnalyticsTracker", "BannerMechanism"}) {
    EXPECT_TRUE(Has(name)) << name;
  }
  EXPECT_FALSE(Has("AppsFlyerProvider"));
  EXPECT_FALSE(Has("FirebaseRemoteConfig"));
  EXPECT_FALSE(Has("AppLovinProvider"));
  EXPECT_FALSE(LumaSDK::InitializationComplete());
  EXPECT_TRUE(plugins::FacebookSdk::Shared()->IsInitialized());
  EXPECT_TRUE(analytics().RecordedConsents().empty());
}

TEST_F(LumaSdkStartTest, DenyingAnalyticsStillStartsAttributionRemoteConfigAndTheAdNetwork) {
  Start();
  world.Frame();
  // A denial is still an answer: it releases the services and is passed on to them as a refusal.
  AnswerAnalytics(ConsentStatus::Denied);
  EXPECT_TRUE(Has("AppsFlyerProvider"));
  EXPECT_TRUE(Has("FirebaseRemoteConfig"));
  EXPECT_EQ(analytics().RecordedConsents(), std::vector<bool>{false});
  EXPECT_FALSE(plugins::CrashReporter::Shared()->CollectionEnabled());
  // The lower bound of 0 merely tells a start from the -1 of a time-out.
  EXPECT_GE(SecondsUntilAdsStart(1.0), 0.0);
  auto* provider = dynamic_cast<AppLovinProvider*>(LumaSDK::Instance()->adsProvider());
  ASSERT_NE(provider, nullptr);
  EXPECT_FALSE(provider->consent);
  EXPECT_NE(provider->impressionTracker(), nullptr) << "initialised";
  EXPECT_EQ(plugins::AppsFlyer::Shared()->RecordedCalls().back(), "setAdditionalData mediation=AL");
}

TEST_F(LumaSdkStartTest, ASecondLaunchWithStoredConsentStartsEverythingInTheFirstCheck) {
  // The statuses are written directly, without a raise, so Start has to find them by asking.
  consent.statuses = {{ConsentType::PrivacyPolicy, ConsentStatus::Granted},
                      {ConsentType::Analytics, ConsentStatus::Granted}};
  Start();
  // No frame has run since Start, so attribution and remote configuration must come up inside that
  // call. The ads follow one frame later.
  EXPECT_TRUE(Has("AppsFlyerProvider"));
  EXPECT_TRUE(Has("FirebaseRemoteConfig"));
  EXPECT_EQ(analytics().RecordedConsents(), std::vector<bool>{true});
  EXPECT_TRUE(plugins::CrashReporter::Shared()->CollectionEnabled());
  world.Frame();
  EXPECT_TRUE(LumaSDK::InitializationComplete());
  EXPECT_TRUE(dynamic_cast<AppLovinProvider*>(LumaSDK::Instance()->adsProvider())->consent);
}

TEST_F(LumaSdkStartTest, ConsentAnsweredTwiceOrChangedBackStartsEachServiceOnce) {
  Start();
  AnswerAnalytics(ConsentStatus::Granted);
  AnswerAnalytics(ConsentStatus::Denied);
  AnswerAnalytics(ConsentStatus::Granted);
  world.Frames(3);
  // The objects are counted because finding one by name would not reveal a duplicate.
  int providers = 0;
  for (const engine::Transform* child : world.scene().Find("LumaSDK")->transform().children()) {
    providers += child->gameObject().name() == "AppsFlyerProvider" ? 1 : 0;
  }
  EXPECT_EQ(providers, 1);
  // Three rounds of answers leave one recorded consent, the first. The later denial is not passed
  // on to analytics in this run.
  EXPECT_EQ(analytics().RecordedConsents(), std::vector<bool>{true});
}

TEST_F(LumaSdkStartTest, AFirstSessionWaitingForTheDeeplinkStartsAdsAfterSixSecondsAndTheAttributionAnswer) {
  Configure({{"wait_for_deeplink", "TRUE"}});
  // The answer at 8 seconds comes after the six-second wait. The two run side by side, so the ads
  // start at the later one, 8, and not at their sum of 14.
  SetAttributionDelay(8.0);
  Start();
  AnswerAnalytics(ConsentStatus::Granted);
  const double took = SecondsUntilAdsStart(20.0);
  EXPECT_GE(took, 8.0);
  EXPECT_LT(took, 8.5);
}

TEST_F(LumaSdkStartTest, AFirstSessionWaitingForTheDeeplinkWaitsSixRealSecondsEvenWithAnEarlyAnswer) {
  Configure({{"wait_for_deeplink", "TRUE"}});
  // Here the answer comes long before the wait ends, so the six seconds decide.
  SetAttributionDelay(0.5);
  Start();
  AnswerAnalytics(ConsentStatus::Granted);
  const double took = SecondsUntilAdsStart(20.0);
  // The lower bound adds a sixtieth of a second, so a start exactly at six seconds would fail.
  EXPECT_GE(took, 6.0 + 1.0 / 60.0);
  EXPECT_LT(took, 6.5);
}

TEST_F(LumaSdkStartTest, WithoutAnAttributionAnswerTheTenSecondTimeOutReleasesTheAds) {
  Configure({{"wait_for_deeplink", "TRUE"}});
  // An answer after 30 seconds lies beyond the 20 seconds this test is ready to wait, so only the
  // time-out can release the ads.
  SetAttributionDelay(30.0);
  Start();
  AnswerAnalytics(ConsentStatus::Granted);
  const double took = SecondsUntilAdsStart(20.0);
  EXPECT_GE(took, 10.0);
  EXPECT_LT(took, 10.5);
}

TEST_F(LumaSdkStartTest, TheMisspelledWaitKeyGivesThreeSecondsOnTheFirstSessionOnly) {
  // The key is matched exactly as spelled here, and its value of 3 replaces the six seconds seen
  // in the other tests.
  Configure({{"wait_for_deeplink", "TRUE"}, {"deepling_wait_time", "3"}});
  SetAttributionDelay(0.5);
  LumaSDK& sdk = Start();
  float wait = 0.0f;
  // The wait length comes back through the argument, while the return value says whether to wait
  // at all.
  EXPECT_TRUE(sdk.ShouldWaitBeforeIS(wait));
  EXPECT_FLOAT_EQ(wait, 3.0f);
  AnswerAnalytics(ConsentStatus::Granted);
  const double took = SecondsUntilAdsStart(20.0);
  EXPECT_GE(took, 3.0);
  EXPECT_LT(took, 3.5);
  // The default of 1 makes a missing key fail, so the flag must really have been stored as 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(LumaSDK::kFirstSessionKey, 1), 0);
}

TEST_F(LumaSdkStartTest, ALaterLaunchHasNoDeeplinkWait) {
  // The flag has to be stored before Start. The configuration matches the previous test, so this
  // flag alone accounts for the missing wait.
  engine::PlayerPrefs::SetInt(LumaSDK::kFirstSessionKey, 0);
  Configure({{"wait_for_deeplink", "TRUE"}, {"deepling_wait_time", "3"}});
  LumaSDK& sdk = Start();
  float wait = 0.0f;
  EXPECT_FALSE(sdk.ShouldWaitBeforeIS(wait));
  EXPECT_FALSE(sdk.isFirstSession());
}

TEST_F(LumaSdkStartTest, AdsWaitForTheFirstFetchWhenConfiguredAndAFailedFetchReleasesThem) {
  Configure({{"initialize_after_remote_config", "TRUE"}});
  // The text is not valid JSON, which makes the fetch fail.
  testsupport::WriteFile(world.dataDirectory() / "remote_config.json", "{broken");
  Start();
  AnswerAnalytics(ConsentStatus::Granted);
  EXPECT_FALSE(LumaSDK::InitializationComplete());
  EXPECT_GE(SecondsUntilAdsStart(2.0), 0.0);
  // Fetched means that the attempt has ended, and Ready that it brought usable values. Ads wait
  // for the former, or a failed fetch would block them for good.
  EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigFetched());
  EXPECT_FALSE(FirebaseRemoteConfig::FirebaseConfigReady());
}

TEST_F(LumaSdkStartTest, RemoteConfigurationStartsAfterItsConfiguredRealTimeDelay) {
  Configure({{"delay_for_remote_config", "1.5"}});
  Start();
  AnswerAnalytics(ConsentStatus::Granted);
  // The clock stops at 1.4 seconds, just short of the configured 1.5, and the next step takes it
  // to 1.6.
  world.Seconds(1.4);
  EXPECT_FALSE(Has("FirebaseRemoteConfig"));
  world.Seconds(0.2);
  EXPECT_TRUE(Has("FirebaseRemoteConfig"));
}

TEST_F(LumaSdkStartTest, TheRemoteValueWinsOverTheLocalOneInGetParameter) {
  Configure({{"NimboRewardedInterval", "2"}, {"NimboInterstitialInterval", "4"}});
  // The remote file overrides one of the two configured keys, so the other one shows the fall-back
  // to the local value.
  testsupport::WriteFile(world.dataDirectory() / "remote_config.json", R"({"NimboRewardedInterval": "7"})");
  Start();
  AnswerAnalytics(ConsentStatus::Granted);
  // The fetch needs frames to finish before its values can be read.
  world.Frames(3);
  EXPECT_EQ(LumaSDK::GetParameter("NimboRewardedInterval"), "7");
  EXPECT_EQ(LumaSDK::GetParameter("NimboInterstitialInterval"), "4");
  // GetLocalParameter ignores the remote value even when one has arrived.
  EXPECT_EQ(LumaSDK::GetLocalParameter("NimboRewardedInterval"), "2");
  EXPECT_EQ(LumaSDK::GetParameter("missing"), "");
}

struct DisableAdsCase {
  const char* name;
  bool pernament;
  // The value expected under kNoAdsKey afterwards, where 0 also stands for a key that was not
  // written.
  int storedAfter;
};

// The fixture already derives from a gtest class, so the parameter comes in through the interface.
// TestWithParam would bring in a second Test base.
class DisableAdsTest : public LumaSdkStartTest, public ::testing::WithParamInterface<DisableAdsCase> {};

TEST_P(DisableAdsTest, StopsBannersAndInterstitialsButNotRewardedVideos) {
  Start();
  LumaSDK::DisableAds(GetParam().pernament);
  EXPECT_TRUE(LumaSDK::Instance()->noAds());
  // Both cases switch ads off for the current run and differ in whether the flag is stored for
  // later launches.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(LumaSDK::kNoAdsKey, 0), GetParam().storedAfter);
  LumaSDK::ShowBanner();
  EXPECT_FALSE(world.scene().Find("BannerMechanism")->GetComponent<BannerMechanism>()->bannerShouldBeShowed);
  bool failed = false;
  // The handler refers to a local variable, so the request has to end while this test is still
  // running.
  LumaSDK::SetRewardedListener({.onFail = [&] { failed = true; }});
  // No consent was answered, so there is no ad provider and the request ends in failure. Reaching
  // the listener shows that the no-ads flag did not stop it.
  LumaSDK::ShowRewarded("default");
  world.Frame();
  EXPECT_TRUE(failed) << "the rewarded request still runs and ends";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DisableAdsTest,
                         ::testing::Values(DisableAdsCase{"ForThisRunOnly", false, 0},
                                           DisableAdsCase{"ForEveryLaunch", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LumaSdkStartTest, AStoredNoAdsFlagSwitchesAdsOffAtStart) {
  // The flag is written before Start, because it is taken over during the start.
  engine::PlayerPrefs::SetInt(LumaSDK::kNoAdsKey, 1);
  EXPECT_TRUE(Start().noAds());
}

TEST_F(LumaSdkStartTest, ReviewModeTwiceShowsThePromptOnce) {
  Start();
  LumaSDK::SetReviewMode(true);
  // The first question is still open when the second call comes, and it must not lead to another
  // one.
  LumaSDK::SetReviewMode(true);
  EXPECT_EQ(consent.asked, std::vector<ConsentType>{ConsentType::AdvertisingIdentifier});
}

TEST_F(LumaSdkStartTest, FalseInLowerCaseSuppressesTheReviewPrompt) {
  Configure({{"LumaSDK_SHOW_IDFA_POPUP", "false"}});
  Start();
  LumaSDK::SetReviewMode(true);
  EXPECT_TRUE(consent.asked.empty());
}

TEST_F(LumaSdkStartTest, AfterTheSdkObjectIsDestroyedNoCallStartsItAgain) {
  Start();
  // The object is removed at once, without waiting for the end of a frame, so the checks below see
  // the destroyed state.
  world.scene().DestroyImmediate(*world.scene().Find("LumaSDK"));
  EXPECT_TRUE(LumaSDK::WasDestroyed());
  EXPECT_EQ(LumaSDK::Instance(), nullptr);
  LumaSDK::StartLumaSDK();
  LumaSDK::ShowBanner();
  LumaSDK::ShowInterstitial("default");
  LumaSDK::ShowRewarded("default");
  // This raises the consent event after the SDK object has gone, so a handler left behind would be
  // called on a dead object or start services again.
  AnswerAnalytics(ConsentStatus::Granted);
  world.Frames(3);
  EXPECT_FALSE(Has("LumaSDK"));
  EXPECT_FALSE(LumaSDK::IsRewardedReady("default"));
  // The fixture configured this key, so an empty result shows that local values can no longer be
  // read through the SDK.
  EXPECT_EQ(LumaSDK::GetLocalParameter("Facebook_appId"), "");
}

TEST_F(LumaSdkStartTest, FacebookGetsTheDataProcessingOptionsOnceAndTheTrackingFlagEveryCheck) {
  // Analytics has no entry and stays Unknown, while the policy is granted and tracking is denied
  // at first.
  consent.statuses = {{ConsentType::PrivacyPolicy, ConsentStatus::Granted},
                      {ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}};
  Start();
  // A second of frames gives the repeated checks time to run, so options sent on each check would
  // raise the count above 1.
  world.Seconds(1.0);
  consent.Answer(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
  const auto calls = plugins::FacebookSdk::Shared()->RecordedCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetDataProcessingOptions []"), 1);
  EXPECT_EQ(calls.front(), "Init fb1 en_US");
  // Tracking was denied at the start, so true here means that the later answer was passed on.
  EXPECT_EQ(plugins::FacebookSdk::Shared()->AdvertiserTracking(), true);
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
