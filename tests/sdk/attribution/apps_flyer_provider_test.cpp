/*
 * Runs the attribution provider through its three outcomes, an organic install, a named media
 * source and a time-out, using simulated time and answers written into the device settings. The
 * result is observed as analytics user properties, a stored ad source and a count of
 * ReceivedConversionData raises. A last test checks how the developer key appears in logs and
 * recorded calls.
 */
#include "sdk/attribution/apps_flyer_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/device/device_settings.h"
#include "engine/platform/player_prefs.h"
#include "plugins/attribution/apps_flyer.h"
#include "tests/sdk/sdk_test_world.h"
#include "tests/support/test_files.h"

namespace Tarnwell::HyperCasual {
namespace {

class AppsFlyerProviderTest : public sdktest::SdkTest {
 protected:
  // The listener is added before Initialize, so a raise during initialization would be counted
  // too.
  AppsFlyerProvider& Start() {
    auto& provider = world.scene().CreateObject(AppsFlyerProvider::kObjectName).AddComponent<AppsFlyerProvider>();
    provider.ReceivedConversionData.Add([this] { ++received; });
    provider.Initialize("id123", "secretdevkey9876");
    return provider;
  }
  std::vector<plugins::FirebaseAnalytics::RecordedUserProperty> Properties() const {
    return analytics().RecordedUserProperties();
  }
  // The argument is pasted in unquoted and must be a complete JSON object. Both tests that use it
  // call it before Start, so the answer is in place when the provider asks.
  void SetAttribution(const std::string& json) {
    testsupport::WriteFile(world.dataDirectory() / "device_settings.json", R"({"attribution": )" + json + "}");
    engine::DeviceSettings::Reload();
  }

  int received = 0;
};

TEST_F(AppsFlyerProviderTest, AnOrganicInstallSetsTheAdNetworkToOrganic) {
  AppsFlyerProvider& provider = Start();
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "START APPS FLYER INITIALIZE "));
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "END APPS FLYER INITIALIZE "));
  world.Seconds(1.5);
  EXPECT_TRUE(provider.HasConversionData());
  EXPECT_EQ(received, 1);
  EXPECT_EQ(Properties(), (std::vector<plugins::FirebaseAnalytics::RecordedUserProperty>{{"ad_network", "organic"}}));
  EXPECT_EQ(engine::PlayerPrefs::GetString(AppsFlyerProvider::kAdSourceKey), "organic");
}

TEST_F(AppsFlyerProviderTest, ANonOrganicInstallNamesItsMediaSourceAndCampaign) {
  SetAttribution(R"({"mediaSource": "ads_net", "campaign": "spring"})");
  Start();
  world.Seconds(1.5);
  EXPECT_EQ(Properties(), (std::vector<plugins::FirebaseAnalytics::RecordedUserProperty>{{"ad_network", "ads_net"},
                                                                                          {"campaign", "spring"}}));
  EXPECT_EQ(engine::PlayerPrefs::GetString(AppsFlyerProvider::kAdSourceKey), "ads_net");
}

TEST_F(AppsFlyerProviderTest, NoAnswerWithinTenRealSecondsIsAFailedAttributionAndALateAnswerRaisesAgain) {
  // The delay of 12 seconds lies beyond the ten-second limit, so the time-out comes first and the
  // real answer after it.
  SetAttribution(R"({"mediaSource": "ads_net", "delaySeconds": 12})");
  AppsFlyerProvider& provider = Start();
  world.Seconds(9.9);
  EXPECT_FALSE(provider.HasConversionData());
  // The clock goes from 9.9 to 10.1 seconds, which crosses the limit. The later 2.5 seconds bring
  // it to 12.6, past the delayed answer.
  world.Seconds(0.2);
  EXPECT_TRUE(provider.HasConversionData());
  EXPECT_EQ(Properties(), (std::vector<plugins::FirebaseAnalytics::RecordedUserProperty>{{"ad_network", "unknown"}}));
  EXPECT_EQ(received, 1);
  world.Seconds(2.5);
  EXPECT_EQ(received, 2);
  // The late answer is sent as a further property, so the last one recorded is what counts.
  EXPECT_EQ(Properties().back(), (plugins::FirebaseAnalytics::RecordedUserProperty{"ad_network", "ads_net"}));
}

TEST_F(AppsFlyerProviderTest, TheDeveloperKeyIsNeverLoggedOrRecordedInFull) {
  Start();
  // The search uses the leading part of the key, because its last four characters are allowed to
  // show.
  for (const auto& entry : world.log().entries()) EXPECT_EQ(entry.message.find("secretdevkey"), std::string::npos);
  const auto calls = plugins::AppsFlyer::Shared()->RecordedCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "initSDK id123 key ...9876");
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
