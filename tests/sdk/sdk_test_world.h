#pragma once
// What every SDK test starts from: a test world with a fresh data folder, the desktop
// plug-ins registered (their records cleared), no rewarded listener and no remembered device
// facts, so each test sees a first launch on an ordinary desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/native/native_plugins.h"
#include "plugins/desktop_plugins.h"
#include "plugins/firebase/firebase_analytics.h"
#include "sdk/analytics/android_utils.h"
#include "sdk/luma_sdk.h"
#include "tests/support/test_world.h"

namespace sdktest {

class SdkTest : public ::testing::Test {
 protected:
  SdkTest() {
    engine::NativePlugins::Clear();
    plugins::RegisterDesktopPlugins();
    analytics().ClearRecorded();
    Tarnwell::HyperCasual::AndroidUtils::ResetCachedDeviceFacts();
    Tarnwell::HyperCasual::LumaSDK::SetRewardedListener({});
  }
  ~SdkTest() override {
    Tarnwell::HyperCasual::LumaSDK::SetRewardedListener({});
    Tarnwell::HyperCasual::AndroidUtils::ResetCachedDeviceFacts();
    analytics().ClearRecorded();
    plugins::RegisterDesktopPlugins();
  }

  static plugins::FirebaseAnalytics& analytics() { return *plugins::FirebaseAnalytics::Shared(); }

  // The lines of analytics.jsonl in the world's data folder; none when it does not exist.
  std::vector<std::string> AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream file(world.dataDirectory() / plugins::FirebaseAnalytics::kEventsFileName);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  // Whether an error names every part (engine texts are checked by the engine's own tests).
  bool ErrorMentions(const std::vector<std::string>& parts) {
    for (const std::string& message : world.log().Messages(engine::LogType::Error)) {
      bool all = true;
      for (const std::string& part : parts) all = all && message.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  testsupport::TestWorld world{{.dataDirectory = true}};
};

}  // namespace sdktest
