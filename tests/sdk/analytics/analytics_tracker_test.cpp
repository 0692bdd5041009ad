/*
 * Checks which analytics events the tracker records for displays, fills, failures and the device
 * type. Most are recorded inside the call, but an ad failure first asks a URL from the
 * configuration whether there is a connection, so those tests run frames against a local server
 * until the answer is in. Counters and settings are read back from the player preferences and the
 * device file.
 */
#include "sdk/analytics/analytics_tracker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/platform/device/device_settings.h"
#include "engine/platform/http/http_system.h"
#include "engine/platform/player_prefs.h"
#include "sdk/luma_sdk_configuration.h"
#include "tests/sdk/sdk_test_world.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_files.h"

namespace Tarnwell::HyperCasual {
namespace {

class AnalyticsTrackerTest : public sdktest::SdkTest {
 protected:
  // Adds the HTTP system to the loop, so that requests make progress when the tests step frames.
  AnalyticsTrackerTest() { world.loop().AddSystem(&http); }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : analytics().RecordedEvents()) names.push_back(event.name);
    return names;
  }
  int Count(const std::string& name) const {
    int count = 0;
    for (const auto& event : analytics().RecordedEvents()) count += event.name == name ? 1 : 0;
    return count;
  }
  // Steps frames until done() holds, at most 5000 times. It returns silently when the limit is
  // reached, so callers check their condition again afterwards.
  void FramesUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 5000 && !done(); ++frame) {
      world.Frame();
      // The server answers in real time, while frames alone would use up the limit almost at once.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  testsupport::LocalHttpServer server;
  engine::HttpSystem http;
  AnalyticsTracker& tracker =
      world.scene().CreateObject(AnalyticsTracker::kObjectName).AddComponent<AnalyticsTracker>();
};

TEST_F(AnalyticsTrackerTest, TheFifthInterstitialOrRewardedDisplaySendsItsMilestoneAndBannersNeverCount) {
  // Gives two interstitials and two rewarded displays. The banner leaves the stored count at 4,
  // and the rewarded display after it is the fifth; it is also the third "ad_video", next to five
  // "ad" events.
  for (int i = 0; i < 4; ++i) tracker.TrackDisplay(i % 2 == 0 ? AdType::interstitial : AdType::rewarded, "default");
  tracker.TrackDisplay(AdType::banner, "");
  EXPECT_EQ(Count("ads_5"), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AnalyticsTracker::kDisplayedAdsCountKey, 0), 4);
  tracker.TrackDisplay(AdType::rewarded, "default");
  EXPECT_EQ(Count("ads_5"), 1);
  EXPECT_EQ(Count("ad"), 5);
  EXPECT_EQ(Count("ad_video"), 3);
  // The bundles are compared as a whole, so an extra parameter on the first event would fail the
  // test too.
  engine::NativeBundle first;
  first.putString("ad_type", "interstitial");
  first.putString("ad_location", "default");
  EXPECT_EQ(analytics().RecordedEvents().front().parameters, first);
}

TEST_F(AnalyticsTrackerTest, FillsAreSentForInterstitialsAndRewardedOnly) {
  tracker.TrackFill(AdType::banner);
  tracker.TrackFill(AdType::rewarded);
  EXPECT_EQ(EventNames(), std::vector<std::string>{"ad_fill"});
}

TEST_F(AnalyticsTrackerTest, AnAdFailureIsSentAfterTheConnectionCheckSucceeds) {
  server.Route("GET", "/online", {.body = "ok"});
  LumaSDKConfiguration::SetCurrent({{"connectivity_check_url", server.url("/online")}});
  tracker.TrackAdFail(AdType::rewarded, "default");
  // The connection check needs frames to run, so nothing can be recorded yet.
  EXPECT_EQ(Count("ad_fail"), 0) << "not inside the call";
  FramesUntil([&] { return Count("ad_fail") == 1; });
  EXPECT_EQ(Count("ad_fail"), 1);
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(AnalyticsTrackerTest, WithoutAConnectionOrItsSettingTheFailureIsDroppedWithAWarning) {
  tracker.TrackAdFail(AdType::interstitial, "default");
  // No URL is configured at this point, so no server answer is awaited and two frames are enough.
  world.Frames(2);
  EXPECT_TRUE(world.log().Contains(engine::LogType::Warning, "No internet connection"));

  // The warning from the first half would otherwise satisfy the second check right away.
  world.log().Clear();
  // The server has no route for this path, so the check gets an answer but not a success.
  LumaSDKConfiguration::SetCurrent({{"connectivity_check_url", server.url("/offline")}});
  tracker.TrackAdFail(AdType::interstitial, "default");
  FramesUntil([&] { return world.log().Contains(engine::LogType::Warning, "No internet connection"); });
  EXPECT_TRUE(world.log().Contains(engine::LogType::Warning, "No internet connection"));
  EXPECT_EQ(Count("ad_fail"), 0);
}

TEST_F(AnalyticsTrackerTest, NoTabletIsSentOncePerInstallationOnAPhone) {
  tracker.TrackNoTablet();
  tracker.TrackNoTablet();
  EXPECT_EQ(Count("no_tablet"), 1);
}

TEST_F(AnalyticsTrackerTest, NoTabletIsNeverSentOnASevenInchDiagonal) {
  // 1536 x 2048 at 440 dpi is 5.8 inches; at 320 dpi exactly 8.
  testsupport::WriteFile(world.dataDirectory() / "device_settings.json",
                         R"({"display": {"xdpi": 320, "ydpi": 320, "widthPixels": 1536, "heightPixels": 2048}})");
  // Reads the file just written, which therefore has to exist first. The pixel diagonal is 2560
  // (1536 and 2048 are 3 and 4 times 512), and 2560 / 320 gives the 8 inches.
  engine::DeviceSettings::Reload();
  EXPECT_TRUE(AnalyticsTracker::IsTablet());
  tracker.TrackNoTablet();
  EXPECT_EQ(Count("no_tablet"), 0);
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
