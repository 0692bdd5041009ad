// The device as game code asks about it: SystemServices and the advertising-identifier
// request, answering from the device settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/device/advertising_id_provider.h"
#include "engine/platform/device/device_settings.h"
#include "engine/platform/device/system_services.h"
#include "tests/engine/platform/scoped_env.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// Serves both as the recorded answer and as the expected one; expected rows leave the frame at -1
// because it is checked separately.
struct AdvertisingAnswer {
  std::string id;
  bool trackingEnabled = false;
  std::string error;
  int frame = -1;
};

// Asks in Update, like the game's services do, and notes the frame of the answer.
class AdvertisingIdAsker final : public MonoBehaviour {
 public:
  bool askNow = false;
  int askedInFrame = -1;
  // Stays empty until Update has asked, so comparing it with true or false also fails when the
  // asker never ran.
  std::optional<bool> started;
  std::vector<AdvertisingAnswer> answers;

 protected:
  void Update() override {
    if (!askNow) return;
    // Cleared before the request, so one set flag gives one request however many frames follow.
    askNow = false;
    askedInFrame = Time::frameCount();
    // The callback keeps a pointer to this component, so the asker must stay alive until the
    // answer has come.
    started = AdvertisingIdProvider::RequestAdvertisingIdentifierAsync(
        [this](const std::string& id, bool trackingEnabled, const std::string& error) {
          answers.push_back({id, trackingEnabled, error, Time::frameCount()});
        });
  }
};

class DeviceServicesTest : public ::testing::Test {
 protected:
  // The settings and the desktop window size are shared by the whole process, so they are reset on
  // both sides of a test. The world is a member and already exists here, so the reload sees its
  // data directory.
  void SetUp() override {
    DeviceSettings::Reload();
    SystemServices::Desktop().ClearWindowSize();
  }
  void TearDown() override {
    SystemServices::Desktop().ClearWindowSize();
    DeviceSettings::Reload();
  }

  void Write(const std::string& json) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the reload.
    std::ofstream(world.dataDirectory() / "device_settings.json", std::ios::trunc) << json;
    DeviceSettings::Reload();
  }

  testsupport::TestWorld world{{.frameSeconds = 0.02, .dataDirectory = true}};
};

TEST_F(DeviceServicesTest, TheAdvertisingIdentifierAnswerFollowsTheDeviceSettings) {
  const std::string id = "38400000-8cf0-11bd-b23e-10b96e40000d";
  struct Case {
    std::string settings;
    AdvertisingAnswer expected;
    // Says only whether an error text is present; its wording is not compared.
    bool errorExpected = false;
  };
  // Limiting tracking clears the flag but keeps the identifier. Without Google services the
  // request is still accepted, and the failure arrives as an error with an empty identifier.
  const std::vector<Case> cases = {
      {R"({"advertisingId": ")" + id + R"("})", {id, true, ""}},
      {R"({"advertisingId": ")" + id + R"(", "limitAdTracking": true})", {id, false, ""}},
      {R"({"advertisingId": ")" + id + R"(", "googleServicesAvailable": false})", {"", false, ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Write(c.settings);
    // A fresh asker for each case keeps the answers of earlier cases out of the count.
    auto& asker = world.scene().CreateObject("Asker").AddComponent<AdvertisingIdAsker>();
    asker.askNow = true;
    world.Frame();
    EXPECT_EQ(asker.started, true);
    EXPECT_TRUE(asker.answers.empty()) << "answered in the frame of the request";
    // The answer is due in the first of these frames; the other two would expose a second one.
    world.Frames(3);

    ASSERT_EQ(asker.answers.size(), 1u);
    const AdvertisingAnswer& answer = asker.answers[0];
    EXPECT_EQ(answer.id, c.expected.id);
    EXPECT_EQ(answer.trackingEnabled, c.expected.trackingEnabled);
    EXPECT_EQ(!answer.error.empty(), c.errorExpected) << answer.error;
    // A request made in frame 5 must be answered in frame 6, neither sooner nor later.
    EXPECT_EQ(answer.frame, asker.askedInFrame + 1);
    // Removed at once, so that no asker from this case is updated during the next.
    DestroyImmediate(&asker.gameObject());
  }
}

TEST_F(DeviceServicesTest, ADeviceWithoutAdvertisingIdentifierRefusesTheRequestAndNeverAnswers) {
  // Unlike missing Google services, this is refused by the request's own return value, so a caller
  // must not wait for the callback.
  Write(R"({"advertisingIdSupported": false})");
  auto& asker = world.scene().CreateObject("Asker").AddComponent<AdvertisingIdAsker>();
  asker.askNow = true;
  world.Frames(4);
  EXPECT_EQ(asker.started, false);
  EXPECT_TRUE(asker.answers.empty());
}

TEST_F(DeviceServicesTest, TheDefaultLocaleIsTheFilesElseTheEnvironmentsElseNone) {
  Application::SetSystemLocaleForTests("ko", "KR");
  EXPECT_EQ(SystemServices::GetDefaultLocale(), (DeviceLocale{"ko", "KR"}));
  // The three-letter code is derived from the locale's country, here KR to KOR.
  EXPECT_EQ(SystemServices::GetDeviceIsoCountry(), "KOR");

  Write(R"({"locale": {"language": "pt", "country": "BR"}})");
  EXPECT_EQ(SystemServices::GetDefaultLocale(), (DeviceLocale{"pt", "BR"}));
  EXPECT_EQ(SystemServices::GetDeviceIsoCountry(), "BRA");

  // An explicit isoCountry beats the derived one: BR alone would give BRA.
  Write(R"({"locale": {"language": "pt", "country": "BR"}, "isoCountry": "DEU"})");
  EXPECT_EQ(SystemServices::GetDeviceIsoCountry(), "DEU");

  Write("{}");
  Application::SetSystemLocaleForTests("", "");
  // With the test locale emptied, the environment decides. LANG is set to C, which names neither
  // language nor country, and the other variables are unset so that the machine's own locale
  // cannot leak in.
  platform_test::ScopedEnv language("LANGUAGE", std::nullopt);
  platform_test::ScopedEnv all("LC_ALL", std::nullopt);
  platform_test::ScopedEnv messages("LC_MESSAGES", std::nullopt);
  platform_test::ScopedEnv lang("LANG", "C");
  EXPECT_EQ(SystemServices::GetDefaultLocale(), std::nullopt);
  EXPECT_EQ(SystemServices::GetDeviceIsoCountry(), "");
}

TEST_F(DeviceServicesTest, InstalledPackagesHaveLaunchIntentsAndOthersNone) {
  EXPECT_FALSE(SystemServices::IsPackageInstalled("com.facebook.katana"));
  EXPECT_EQ(SystemServices::GetLaunchIntentForPackage("com.facebook.katana"), std::nullopt);

  Write(R"({"installedPackages": ["com.facebook.lite", "com.facebook.katana"]})");
  EXPECT_TRUE(SystemServices::IsPackageInstalled("com.facebook.katana"));
  EXPECT_FALSE(SystemServices::IsPackageInstalled("com.facebook.orca"));
  // An installed name starts with this text, so the check fails if packages are matched by prefix
  // instead of whole names.
  EXPECT_FALSE(SystemServices::IsPackageInstalled("com.facebook"));
  const std::optional<DeviceIntent> intent = SystemServices::GetLaunchIntentForPackage("com.facebook.lite");
  // Fatal because the lines below dereference the optional.
  ASSERT_TRUE(intent);
  EXPECT_EQ(intent->packageName, "com.facebook.lite");
  // MAIN with the LAUNCHER category is the pair by which Android starts an app from its home
  // screen.
  EXPECT_EQ(intent->action, "android.intent.action.MAIN");
  EXPECT_EQ(intent->categories, std::vector<std::string>{"android.intent.category.LAUNCHER"});
}

TEST_F(DeviceServicesTest, DisplayMetricsComeFromTheFileElseTheWindowElseAPhone) {
  // Neither a file nor a window size is set yet, so these are the built-in phone values.
  EXPECT_EQ(SystemServices::GetDisplayMetrics(), (DeviceDisplayMetrics{440.0f, 440.0f, 1242, 2688}));

  SystemServices::Desktop().SetWindowSize(720, 1280);
  EXPECT_EQ(SystemServices::GetDisplayMetrics(), (DeviceDisplayMetrics{440.0f, 440.0f, 720, 1280}));

  Write(R"({"display": {"xdpi": 264, "ydpi": 264, "heightPixels": 2048}})");
  // The sources are merged field by field: the density and the height 2048 come from the file, and
  // the width it leaves out comes from the window's 720.
  EXPECT_EQ(SystemServices::GetDisplayMetrics(), (DeviceDisplayMetrics{264.0f, 264.0f, 720, 2048}));
}

TEST_F(DeviceServicesTest, GoogleServicesSystemPropertiesAndTheWifiScreenAnswerAsTheDevice) {
  EXPECT_TRUE(SystemServices::IsGooglePlayServicesAvailable());
  EXPECT_EQ(SystemServices::GetSystemProperty("ro.product.model"), "");

  Write(R"({"googleServicesAvailable": false, "systemProperties": {"ro.product.model": "Mate"}})");
  EXPECT_FALSE(SystemServices::IsGooglePlayServicesAvailable());
  EXPECT_EQ(SystemServices::GetSystemProperty("ro.product.model"), "Mate");

  SystemServices::OpenWifiSettings();
  // Any one log message with the Android action counts, so the wording around it can change.
  bool logged = false;
  for (const std::string& message : world.log().Messages(LogType::Log)) {
    logged = logged || message.find("android.settings.WIFI_SETTINGS") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

TEST_F(DeviceServicesTest, AnInstalledProviderAnswersUntilTheDesktopIsPutBack) {
  // Its answers differ from the default desktop's, so each check below shows which provider
  // replied.
  class Tablet final : public ISystemServicesProvider {
   public:
    std::optional<DeviceLocale> GetDefaultLocale() override { return DeviceLocale{"de", "DE"}; }
    bool IsPackageInstalled(std::string_view) override { return true; }
    std::optional<DeviceIntent> GetLaunchIntentForPackage(std::string_view) override { return std::nullopt; }
    DeviceDisplayMetrics GetDisplayMetrics() override { return {264.0f, 264.0f, 1536, 2048}; }
    bool IsGooglePlayServicesAvailable() override { return false; }
    std::string GetDeviceIsoCountry() override { return "DEU"; }
    std::string GetSystemProperty(std::string_view) override { return "x"; }
    void OpenWifiSettings() override {}
  };
  SystemServices::SetProvider(std::make_shared<Tablet>());
  EXPECT_EQ(SystemServices::GetDeviceIsoCountry(), "DEU");
  EXPECT_TRUE(SystemServices::IsPackageInstalled("anything"));
  SystemServices::SetProvider(nullptr);
  EXPECT_FALSE(SystemServices::IsPackageInstalled("anything"));
  // Compares addresses, so a null provider must bring back the shared desktop object and not a new
  // one.
  EXPECT_EQ(SystemServices::provider().get(), &SystemServices::Desktop());
}

}  // namespace
}  // namespace engine
