/*
 * Checks how remote config values get from a native plug-in into static lookups by key. The
 * fixture registers a scripted plug-in that only records what it is asked; the test then plays the
 * device by sending named messages to the config object and stepping a frame. Values arrive either
 * by reading the plug-in's list after a success message or as JSON text inside a message. The
 * fixture counts success and failure events, so each test can check both the stored values and how
 * the outcome was announced.
 */
#include "sdk/remote_config/firebase_remote_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/native/native_plugins.h"
#include "engine/platform/native/native_receivers.h"
#include "plugins/api/native_firebase_remote_config.h"
#include "tests/sdk/sdk_test_world.h"

namespace Tarnwell::HyperCasual {
namespace {

using plugins::INativeFirebaseRemoteConfig;

// A plug-in whose answers the test sends itself, by message, as the device would.
class ScriptedRemoteConfig final : public INativeFirebaseRemoteConfig,
                                   public std::enable_shared_from_this<ScriptedRemoteConfig> {
 public:
  // shared_from_this needs the object to be owned by a shared_ptr already, so the plug-in must be
  // created with make_shared and never on the stack.
  std::shared_ptr<INativeFirebaseRemoteConfig> getInstance() override { return shared_from_this(); }
  void initialize(int seconds) override { intervals.push_back(seconds); }
  // Only counts the request. No answer follows until the test sends one, so a test controls when
  // and how a fetch ends.
  void fetch() override { ++fetches; }
  std::vector<RemoteConfig> getRemoteConfigs() override { return values; }

  std::vector<int> intervals;
  int fetches = 0;
  std::vector<RemoteConfig> values;
};

class FirebaseRemoteConfigTest : public sdktest::SdkTest {
 protected:
  FirebaseRemoteConfigTest() {
    // The base constructor has already cleared the registry and registered the desktop plug-ins,
    // so this must come afterwards for the scripted one to be the one in use.
    engine::NativePlugins::Register<INativeFirebaseRemoteConfig>(plugin);
    FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add([this] { ++succeeded; });
    FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Add([this] { ++failed; });
  }

  void CreateAndInitialize() {
    // The object must carry this exact name, since Answer addresses its messages by it.
    world.scene().CreateObject(FirebaseRemoteConfig::kObjectName).AddComponent<FirebaseRemoteConfig>();
    FirebaseRemoteConfig::Initialize();
  }
  // Plays one message from the device. The frame that follows lets the message take effect before
  // the test looks at the results.
  void Answer(const std::string& method, const std::string& text = "") {
    engine::NativeReceivers::SendMessage(FirebaseRemoteConfig::kObjectName, method, text);
    world.Frame();
  }

  std::shared_ptr<ScriptedRemoteConfig> plugin = std::make_shared<ScriptedRemoteConfig>();
  int succeeded = 0;
  int failed = 0;
};

// Goes through three stages: no component, a component that was never initialized, and a destroyed
// component. The static lookup must return empty text in each, also for an unknown key and for the
// empty key.
TEST_F(FirebaseRemoteConfigTest, EveryKeyReadsEmptyBeforeAnyFetchWithOrWithoutAnInstance) {
  const char* keys[] = {"INTERSTITIAL_AD_TIME_INTERVAL", "INTERSTITIAL_AD_INTERVAL_DEPENDENCY", "RV_RESET_INT_QUEUE",
                        "no_such_key", ""};
  for (const char* key : keys) EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(key), "") << key;

  engine::GameObject& object = world.scene().CreateObject("FirebaseRemoteConfig");
  object.AddComponent<FirebaseRemoteConfig>();
  for (const char* key : keys) EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(key), "") << key;

  world.scene().DestroyImmediate(object);
  for (const char* key : keys) EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(key), "") << key;
}

TEST_F(FirebaseRemoteConfigTest, InitializeStartsThePluginWithAnHourBetweenFetches) {
  CreateAndInitialize();
  EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigInitialized());
  // The interval is handed over in seconds, so one hour is 3600. Comparing the whole list also
  // proves that the plug-in was initialized exactly once.
  EXPECT_EQ(plugin->intervals, std::vector<int>{3600});
  FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
  EXPECT_EQ(plugin->fetches, 1);
}

TEST_F(FirebaseRemoteConfigTest, ASuccessfulFetchReplacesEveryValueAndAKeyItLacksReadsEmpty) {
  CreateAndInitialize();
  // Set before the message is sent, because OnFetchSucceeded carries no data and the values are
  // read from the plug-in.
  plugin->values = {{"INTERSTITIAL_AD_TIME_INTERVAL", "30"}, {"RV_RESET_INT_QUEUE", "4"}};
  Answer("OnFetchSucceeded");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("INTERSTITIAL_AD_TIME_INTERVAL"), "30");
  EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigReady());
  EXPECT_EQ(succeeded, 1);

  // The second list lacks the first key. It reads empty afterwards, so a fetch replaces the whole
  // set and does not merge into it.
  plugin->values = {{"NimboBannerInterval", "2"}};
  Answer("OnFetchSucceeded");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("INTERSTITIAL_AD_TIME_INTERVAL"), "");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("NimboBannerInterval"), "2");
}

TEST_F(FirebaseRemoteConfigTest, AFailedFetchKeepsTheValuesAndCountsAsFetchedButNotReady) {
  CreateAndInitialize();
  plugin->values = {{"RV_RESET_INT_QUEUE", "4"}};
  Answer("OnFetchSucceeded");
  // Emptied so that a failure path which read the plug-in again would lose the "4" and be noticed.
  plugin->values.clear();
  Answer("OnFetchFailed");
  Answer("ConfigLoadFailed", "quota");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("RV_RESET_INT_QUEUE"), "4");
  // Both failure messages raise the event, with or without a reason text, hence 2.
  EXPECT_EQ(failed, 2);
}

TEST_F(FirebaseRemoteConfigTest, AFailedInitialisationIsReportedAsAFailedFetch) {
  CreateAndInitialize();
  Answer("OnInitializeFailed");
  // No fetch was requested here, yet the state reads as fetched: code waiting for the fetch to end
  // is released, while the ready flag tells it that no values came.
  EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigFetched());
  EXPECT_FALSE(FirebaseRemoteConfig::FirebaseConfigReady());
  EXPECT_EQ(failed, 1);
}

TEST_F(FirebaseRemoteConfigTest, JsonValuesAreKeptAsTextAndNumbersAsTheirTextForm) {
  CreateAndInitialize();
  // The numbers are unquoted in the JSON, but lookups return text: 45 becomes "45" and 12.5
  // becomes "12.5".
  Answer("ConfigJsonReceiver", R"({"INTERSTITIAL_AD_TIME_INTERVAL": 45, "BannerRefreshTime": 12.5, "X": "OR"})");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("INTERSTITIAL_AD_TIME_INTERVAL"), "45");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("BannerRefreshTime"), "12.5");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("X"), "OR");
  EXPECT_EQ(succeeded, 1);

  // An empty text is not treated as broken JSON: it raises the success event again and changes no
  // value.
  Answer("ConfigJsonReceiver", "");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("X"), "OR") << "an empty text keeps the values";
  EXPECT_EQ(succeeded, 2);
}

// Adds the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class BrokenJsonTest : public FirebaseRemoteConfigTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenJsonTest, KeepsTheValuesLogsOnceAndCountsAsAFailedFetch) {
  CreateAndInitialize();
  // A good text comes first, so there is a stored value that the broken one could wrongly wipe
  // out.
  Answer("ConfigJsonReceiver", R"({"RV_RESET_INT_QUEUE": "4"})");
  Answer("ConfigJsonReceiver", GetParam());
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("RV_RESET_INT_QUEUE"), "4");
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 1u);
}

// Besides malformed text, the list holds valid JSON that is not an object (array, string, null)
// and a byte that is not valid UTF-8. Cases are named by index because test names may not contain
// such characters.
INSTANTIATE_TEST_SUITE_P(Texts, BrokenJsonTest,
                         ::testing::Values("{", "[1, 2]", "\"text\"", "{\"a\": 1,}", "null", "{\"a\": \"\xff\"}"),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(FirebaseRemoteConfigTest, AFetchBeforeInitialisationAsksNothingAndSaysWhy) {
  FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
  // No config object was created either. The call must end in a warning and never reach the
  // plug-in.
  EXPECT_EQ(plugin->fetches, 0);
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 1u);
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
