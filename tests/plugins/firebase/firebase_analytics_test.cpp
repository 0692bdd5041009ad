/*
 * Tests the desktop versions of Firebase Analytics and of the native utilities on a data folder of
 * their own. Events, user properties and consents go two ways, into records in memory and as lines
 * appended to a file, and the tests compare both. The app instance id takes another path: it is
 * kept in its own file and delivered as a message to a scene object on a later frame. The last
 * test covers plugin registration and the utilities' answers from the device settings file.
 */
#include "plugins/firebase/firebase_analytics.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/device/device_settings.h"
#include "engine/platform/native/native_bundle.h"
#include "engine/platform/native/native_message_receiver.h"
#include "engine/platform/native/native_plugins.h"
#include "plugins/api/native_firebase_analytics.h"
#include "plugins/api/native_utilities.h"
#include "plugins/desktop_plugins.h"
#include "plugins/utilities/native_utilities.h"
#include "tests/support/test_world.h"

namespace plugins {
namespace {

class FirebaseAnalyticsTest : public ::testing::Test {
 protected:
  // Opens the file afresh on each call while analytics is still alive, so a line counts only if it
  // was written out by the time logEvent returned. A file that does not exist gives an empty list.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream file(world.dataDirectory() / FirebaseAnalytics::kEventsFileName);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  // Declared before analytics, so the data folder exists before analytics is built and outlives
  // it.
  testsupport::TestWorld world{{.dataDirectory = true}};
  FirebaseAnalytics analytics;
};

TEST_F(FirebaseAnalyticsTest, EachEventIsOneJsonLineInBundleOrderWithTheBundleKindsAsJsonTypes) {
  engine::NativeBundle kinds;
  kinds.putString("level_id", "Mugungwha");
  kinds.putBoolean("ads_watched_to_continue", false);
  kinds.putInt("upgrade_cost", -1);
  // Too large for 32 bits, so a long cut down to an int on its way to the file would show.
  kinds.putLong("big", 5'000'000'000);
  // As a double this float is about 0.1000000015; the expected line has 0.1, so floats must be
  // written at float precision.
  kinds.putFloat("ratio", 0.1f);
  kinds.putDouble("revenue", 0.25);
  analytics.logEvent("level_end", kinds);
  // No bundle and an empty bundle stay distinct: the first line has no params member, the second
  // has an empty object. The records keep the same difference.
  analytics.logEvent("no_tablet", std::nullopt);
  analytics.logEvent("empty", engine::NativeBundle{});
  analytics.setUserProperty("ad_network", "organic");
  analytics.setConsent(true);

  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         R"({"event":"level_end","params":{"level_id":"Mugungwha","ads_watched_to_continue":false,)"
                         R"("upgrade_cost":-1,"big":5000000000,"ratio":0.1,"revenue":0.25}})",
                         R"({"event":"no_tablet"})",
                         R"({"event":"empty","params":{}})",
                         R"({"user_property":"ad_network","value":"organic"})",
                         R"({"consent":true})",
                     }));
  EXPECT_EQ(analytics.RecordedEvents(),
            (std::vector<FirebaseAnalytics::RecordedEvent>{
                {"level_end", kinds}, {"no_tablet", std::nullopt}, {"empty", engine::NativeBundle{}}}));
  EXPECT_EQ(analytics.RecordedUserProperties(),
            (std::vector<FirebaseAnalytics::RecordedUserProperty>{{"ad_network", "organic"}}));
  EXPECT_EQ(analytics.RecordedConsents(), std::vector<bool>{true});

  // Records start over; the file is the installation's history and keeps its lines.
  analytics.ClearRecorded();
  analytics.logEvent("level_1_start", std::nullopt);
  EXPECT_EQ(analytics.RecordedEvents(),
            (std::vector<FirebaseAnalytics::RecordedEvent>{{"level_1_start", std::nullopt}}));
  EXPECT_TRUE(analytics.RecordedUserProperties().empty());
  // Five lines from before the clearing and one for level_1_start.
  EXPECT_EQ(Lines().size(), 6u);
  EXPECT_TRUE(world.log().entries().empty());
}

TEST_F(FirebaseAnalyticsTest, AFailedWriteIsLoggedAndTheEventIsStillRecorded) {
  // A directory in the place of the events file makes opening it for appending fail.
  std::filesystem::create_directory(world.dataDirectory() / FirebaseAnalytics::kEventsFileName);

  EXPECT_NO_THROW(analytics.logEvent("level_start", std::nullopt));
  EXPECT_NO_THROW(analytics.setUserProperty("campaign", "summer"));

  EXPECT_EQ(analytics.RecordedEvents(), (std::vector<FirebaseAnalytics::RecordedEvent>{{"level_start", std::nullopt}}));
  const auto errors = world.log().Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 2u);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(errors[0].rfind("FirebaseAnalytics: could not append to ", 0), 0u) << errors[0];
}

TEST_F(FirebaseAnalyticsTest, TheAppInstanceIdComesToFirebaseManagerInALaterDispatchAndStaysAcrossRuns) {
  std::vector<std::string> received;
  engine::GameObject& manager = world.scene().CreateObject("FirebaseManager");
  // The answer finds its target by object name and method name, so both must be in place before
  // the frame that delivers it.
  engine::NativeMessageReceiver::GetOrAdd(manager).Register("AppInstanceIdReceived",
                                                            [&](const std::string& id) { received.push_back(id); });

  analytics.getAppInstanceId();
  EXPECT_TRUE(received.empty());
  world.Frame();
  ASSERT_EQ(received.size(), 1u);
  const std::string id = received[0];
  EXPECT_EQ(id.size(), 32u);
  // The cast matters because isxdigit is undefined for negative values, which a plain char can
  // hold.
  for (char c : id) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << id;

  // A second object on the same data folder plays the next launch. It has no memory of the first,
  // so an equal id must have come from the file.
  FirebaseAnalytics nextRun;
  nextRun.getAppInstanceId();
  world.Frame();
  EXPECT_EQ(received, (std::vector<std::string>{id, id}));

  // A damaged file is replaced rather than handed on.
  std::ofstream(world.dataDirectory() / FirebaseAnalytics::kAppInstanceIdFileName) << "not an id";
  FirebaseAnalytics afterDamage;
  afterDamage.getAppInstanceId();
  world.Frame();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2].size(), 32u);
  EXPECT_NE(received[2], id);
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 1u);
}

TEST(DesktopPlugins, RegisteringAgainKeepsTheSameStandInsAndTheUtilitiesAnswerFromTheDeviceSettings) {
  testsupport::TestWorld world({.dataDirectory = true});
  // The registry is reached through static calls, so it is emptied first to start from a known
  // state. Registering twice, and again after clearing, must yield the same shared instance, or
  // records held by the first would be lost to later callers.
  engine::NativePlugins::Clear();
  RegisterDesktopPlugins();
  RegisterDesktopPlugins();
  EXPECT_EQ(engine::NativePlugins::Get<plugins::INativeFirebaseAnalytics>(), FirebaseAnalytics::Shared());
  engine::NativePlugins::Clear();
  RegisterDesktopPlugins();
  EXPECT_EQ(engine::NativePlugins::Get<plugins::INativeFirebaseAnalytics>(), FirebaseAnalytics::Shared());
  ASSERT_EQ(engine::NativePlugins::Get<plugins::INativeUtilities>(), NativeUtilities::Shared());

  plugins::INativeUtilities& utilities = *NativeUtilities::Shared();
  EXPECT_TRUE(utilities.isGooglePlayServicesAvailable());
  std::ofstream(world.dataDirectory() / engine::DeviceSettings::kFileName)
      << R"({"googleServicesAvailable": false, "isoCountry": "BRA", "systemProperties": {"ro.product.model": "Pixel 7"}})";
  // The settings were already asked once above, before the file existed; reloading makes the new
  // file count.
  engine::DeviceSettings::Reload();
  EXPECT_FALSE(utilities.isGooglePlayServicesAvailable());
  EXPECT_EQ(utilities.getDeviceIsoCountry(), "BRA");
  EXPECT_EQ(utilities.getSystemProperty("ro.product.model"), "Pixel 7");
  EXPECT_EQ(utilities.getSystemProperty("ro.unset"), "");
}

}  // namespace
}  // namespace plugins
