/*
 * Sends events, user properties and consent through LumaSDK and FirebaseBinding, then compares
 * what the analytics plug-in recorded with the lines read back by AnalyticsLines. Parameters pass
 * through a conversion into a native bundle, which is also tested on its own. Two pieces of state
 * decide whether a call gets through: the answer about Google services, which is kept once given,
 * and a stored preference that marks a once-only event as sent. Device settings therefore have to
 * be in place before the first SDK call of a test.
 */
#include "sdk/analytics/firebase_binding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/device/device_settings.h"
#include "engine/platform/native/native_bundle.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/platform/player_prefs.h"
#include "sdk/analytics/android_utils.h"
#include "sdk/luma_sdk.h"
#include "tests/sdk/sdk_test_world.h"

namespace Tarnwell::HyperCasual {
namespace {

using Recorded = plugins::FirebaseAnalytics::RecordedEvent;

class FirebaseBindingTest : public sdktest::SdkTest {
 protected:
  // The stream is a temporary, so the file is flushed and closed at the end of that statement,
  // before Reload reads it. A named stream would still hold the text in its buffer at that point.
  void ActAsDeviceWithGoogleServices(bool available) {
    std::ofstream(world.dataDirectory() / engine::DeviceSettings::kFileName)
        << "{\"googleServicesAvailable\": " << (available ? "true" : "false") << "}";
    engine::DeviceSettings::Reload();
  }
};

TEST_F(FirebaseBindingTest, SendEventCarriesOnlyTheBundleKindsInOrderToTheAnalyticsFile) {
  // Five parameters go in and four are expected out. The OtherParameterValue entry has no bundle
  // kind and is dropped, while the empty string is a real value and stays.
  LumaSDK::SendEvent("level_end", {{"result", "win"},
                                   {"attempt", 2},
                                   {"upgrade_name", OtherParameterValue{}},
                                   {"ads_watched_to_continue", true},
                                   {"distance", ""}});
  LumaSDK::SendEvent("level_1_end");
  LumaSDK::SetProperty("ad_network", "organic");

  engine::NativeBundle expected;
  expected.putString("result", "win");
  expected.putInt("attempt", 2);
  expected.putBoolean("ads_watched_to_continue", true);
  expected.putString("distance", "");
  // An event sent without parameters is recorded with no bundle at all, which is different from an
  // empty one.
  EXPECT_EQ(analytics().RecordedEvents(),
            (std::vector<Recorded>{{"level_end", expected}, {"level_1_end", std::nullopt}}));
  EXPECT_EQ(analytics().RecordedUserProperties(),
            (std::vector<plugins::FirebaseAnalytics::RecordedUserProperty>{{"ad_network", "organic"}}));
  // The plug-in records events and properties in two separate lists, so this is the check that
  // shows their order relative to each other.
  EXPECT_EQ(
      AnalyticsLines(),
      (std::vector<std::string>{
          R"({"event":"level_end","params":{"result":"win","attempt":2,"ads_watched_to_continue":true,"distance":""}})",
          R"({"event":"level_1_end"})",
          R"({"user_property":"ad_network","value":"organic"})",
      }));

  FirebaseBinding::SetConsent(false);
  EXPECT_EQ(analytics().RecordedConsents(), std::vector<bool>{false});
  // Dropping the unsupported parameter must not be reported as an error.
  EXPECT_TRUE(world.log().Messages(engine::LogType::Error).empty());
}

TEST_F(FirebaseBindingTest, TheBundleConversionKeepsEachKindExactlyAndDropsTheRest) {
  const AnalyticsParameters parameters{
      {"text", "a"},
      {"flag", false},
      {"int", std::int32_t{-7}},
      {"long", std::int64_t{5'000'000'000}},
      {"none", OtherParameterValue{}},
      {"float", 0.5f},
      {"double", 0.25},
      {"int", std::int32_t{8}},
  };
  engine::NativeBundle expected;
  expected.putString("text", "a");
  expected.putBoolean("flag", false);
  // The key "int" occurs twice in the parameters, first with -7 and then with 8. The later value
  // replaces the earlier one, so one entry with 8 remains.
  expected.putInt("int", 8);
  // This number is above the 32-bit maximum of 2'147'483'647, so narrowing it would damage the
  // value as well as its kind.
  expected.putLong("long", 5'000'000'000);
  expected.putFloat("float", 0.5f);
  expected.putDouble("double", 0.25);

  // Bundle equality compares the value kinds too, so an int put as a long fails here.
  EXPECT_EQ(AndroidUtils::CreateAndroidBundleFromDictionary(parameters), expected);
}

TEST_F(FirebaseBindingTest, LogEventOnceSendsOncePerInstallationAcrossAPreferencesReopen) {
  FirebaseBinding::LogEventOnce("no_tablet");
  FirebaseBinding::LogEventOnce("no_tablet");
  // Closing and reopening the preferences from the same directory imitates a new launch. The third
  // call can then be held back only by a flag that reached the disk.
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(world.dataDirectory().string());
  FirebaseBinding::LogEventOnce("no_tablet");
  FirebaseBinding::LogEventOnce("ad_revenue_over_0_1");

  // Four calls leave two events: the repeats of the first name are swallowed, and the second name
  // has its own flag.
  EXPECT_EQ(analytics().RecordedEvents(),
            (std::vector<Recorded>{{"no_tablet", std::nullopt}, {"ad_revenue_over_0_1", std::nullopt}}));
  // The flag's key is built from the event name, so renaming an event would make it be sent once
  // more on existing installations.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("event_no_tablet_tracked", 0), 1);
}

TEST_F(FirebaseBindingTest, OnADeviceWithoutGoogleServicesNothingIsSentOrStoredForTheWholeRun) {
  ActAsDeviceWithGoogleServices(false);
  // This query also fixes the answer for the rest of the test, which the last check relies on.
  ASSERT_TRUE(AndroidUtils::IsHmsOnly());

  LumaSDK::SendEvent("level_start", {{"level_id", "Mugungwha"}});
  LumaSDK::SendEvent("level_1_start");
  LumaSDK::SetProperty("campaign", "summer");
  FirebaseBinding::LogEventOnce("no_tablet");
  FirebaseBinding::SetConsent(true);

  EXPECT_TRUE(analytics().RecordedEvents().empty());
  EXPECT_TRUE(analytics().RecordedUserProperties().empty());
  EXPECT_TRUE(analytics().RecordedConsents().empty());
  // A suppressed event must not be marked as tracked, since it was not sent.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("event_no_tablet_tracked"));
  EXPECT_TRUE(AnalyticsLines().empty());

  // Asked once: the device does not change under a running game.
  ActAsDeviceWithGoogleServices(true);
  EXPECT_TRUE(AndroidUtils::IsHmsOnly());
}

TEST_F(FirebaseBindingTest, WithNoPluginRegisteredEachCallLogsTheEngineErrorAndSendsNothing) {
  engine::NativePlugins::Clear();
  LumaSDK::SendEvent("level_start", {{"level_id", "Mugungwha"}});
  LumaSDK::SetProperty("ad_network", "unknown");
  FirebaseBinding::SetConsent(true);

  EXPECT_TRUE(ErrorMentions({"com.tarnwell.sdk.utils.NativeUtilities", "isGooglePlayServicesAvailable"}));
  // These errors show that each call still reached for its own plug-in method, so an unanswered
  // services query does not count as a missing service.
  for (const char* method : {"logEvent", "setUserProperty", "setConsent"}) {
    EXPECT_TRUE(ErrorMentions({"com.tarnwell.sdk.firebase.core.Analytics", method})) << method;
  }
  EXPECT_TRUE(analytics().RecordedEvents().empty());
  EXPECT_TRUE(AnalyticsLines().empty());

  // A missing utilities plug-in is a setup fault, not an answer: registering it later decides.
  plugins::RegisterDesktopPlugins();
  LumaSDK::SendEvent("level_1_start");
  // The event sent before registration is absent, so failed sends are dropped and not queued for
  // later.
  EXPECT_EQ(analytics().RecordedEvents(), (std::vector<Recorded>{{"level_1_start", std::nullopt}}));
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
