/*
 * Feeds property list text to the configuration parser and checks the flat map of strings it
 * gives, then loads the packaged configuration and looks up its keys. Bad input has one uniform
 * result, an empty map and a single warning, so a caller needs no error path of its own.
 */
#include "sdk/luma_sdk_configuration.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

namespace Tarnwell::HyperCasual {
namespace {

std::string Plist(const std::string& body) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)" +
         body + "</plist>";
}

TEST(LumaSDKConfiguration, EachValueOfTheTopDictionaryIsKeptAsItsTextForm) {
  testsupport::LogCapture log;
  const auto values = LumaSDKConfiguration::Parse(
      Plist("<dict><key>wait_for_deeplink</key><string>TRUE</string><key>deeplink_wait_time</key><real>2.5</real>"
            "<key>count</key><integer>-3</integer><key>FORCE_HMS</key><false/><key>list</key><array/></dict>"),
      "test");
  // A string keeps its own case, while the false element becomes "False" with a capital. The array
  // has no text form, so its key is left out and accounts for the one warning.
  EXPECT_EQ(values, (LumaSDKConfiguration::Values{
                        {"wait_for_deeplink", "TRUE"}, {"deeplink_wait_time", "2.5"}, {"count", "-3"}, {"FORCE_HMS", "False"}}));
  EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), 1u) << "the list is named once";
}

class BrokenPlistTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BrokenPlistTest, GivesAnEmptyConfigurationWithOneWarning) {
  testsupport::LogCapture log;
  EXPECT_TRUE(LumaSDKConfiguration::Parse(GetParam(), "test").empty());
  EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), 1u);
}

// The cases cover text that is not XML, unclosed elements and well-formed lists whose top value is
// not a dictionary. The zero bytes need an explicit length, since the literal would otherwise end
// at once and repeat the empty case. The names use the index because these texts are not valid in
// test names.
INSTANTIATE_TEST_SUITE_P(Texts, BrokenPlistTest,
                         ::testing::Values(std::string(), std::string("not xml"), std::string("<plist><dict>"),
                                           Plist("<array><string>a</string></array>"), Plist("<string>x</string>"),
                                           Plist("<dict><key>a</key></dict"), std::string("\0\0\0", 3),
                                           std::string("bplist00")),
                         [](const auto& info) { return "Text" + std::to_string(info.index); });

TEST(LumaSDKConfiguration, TheShippedFileHasEveryKeyTheSdkReadsAndNoOutsideAddress) {
  testsupport::LogCapture log;
  LumaSDKConfiguration::Load();
  for (const char* key : {"Luma_MidCore", "initialize_after_remote_config", "delay_for_remote_config",
                          "wait_for_deeplink", "deeplink_wait_time", "manual_interstitial_caching", "Facebook_appId",
                          "AppsFlyer_appId", "AppsFlyer_devKey", "appId", "AppLovin_id", "applovin_video_id",
                          "applovin_interstitial_id", "applovin_banner_id", "FORCE_HMS"}) {
    // Find gives an optional, so a key that is present with an empty value still passes.
    EXPECT_TRUE(LumaSDKConfiguration::Find(key).has_value()) << key;
  }
  EXPECT_EQ(LumaSDKConfiguration::Find("connectivity_check_url"), "");
  EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
  // The loaded values are shared state that outlives the test, so they are cleared for the tests
  // that follow.
  LumaSDKConfiguration::SetCurrent({});
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
