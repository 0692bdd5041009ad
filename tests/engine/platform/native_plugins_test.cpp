/*
 * Runs the NativePlugins registry with the engine's own plug-in interfaces for analytics, remote
 * config and device utilities. Recording doubles are registered under a class name, Call passes
 * them to a lambda, and the tests compare the recorded lines or the returned values. With no
 * plug-in registered, a call must log an error and return a neutral value, and a lookup through
 * the wrong interface must fail with an explanation. Registrations are static, so each test starts
 * and ends with an empty registry. The last test covers NativeBundle alone.
 */
#include "engine/platform/native_plugins.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/native_firebase_analytics.h"
#include "engine/platform/native_firebase_remote_config.h"
#include "engine/platform/native_privacy_popup.h"
#include "engine/platform/native_utilities.h"
#include "engine/platform/native_web_view_banner.h"
#include "engine/platform/native_web_view_interstitial.h"
#include "engine/platform/native_web_view_rewarded.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

// Writes every call as one line, so a test compares what reached the plug-in in order.
class RecordingAnalytics final : public INativeFirebaseAnalytics {
 public:
  void logEvent(const std::string& name, const std::optional<NativeBundle>& parameters) override {
    // Only the number of entries goes into the line: two entries give "logEvent ad +2", and a call
    // without a bundle gives "(no bundle)", which differs from the "+0" of an empty one.
    calls.push_back("logEvent " + name + (parameters ? " +" + std::to_string(parameters->size()) : " (no bundle)"));
    // Keeps a copy of the whole bundle, as the recorded line holds just its size; it is empty
    // after a call that passed none.
    lastBundle = parameters;
  }
  void setConsent(bool hasConsent) override { calls.push_back(std::string("setConsent ") + (hasConsent ? "1" : "0")); }
  void setUserProperty(const std::string& name, const std::string& value) override {
    calls.push_back("setUserProperty " + name + "=" + value);
  }
  void getAppInstanceId() override { calls.push_back("getAppInstanceId"); }
  void getFirebaseInstallationAuthToken() override { calls.push_back("getFirebaseInstallationAuthToken"); }

  std::vector<std::string> calls;
  std::optional<NativeBundle> lastBundle;
};

// Stands in for a plug-in of a different interface. Its answers differ from the neutral values, so
// they could not be mistaken for those of a call that found nothing.
class RecordingUtilities final : public INativeUtilities {
 public:
  bool isGooglePlayServicesAvailable() override { return true; }
  std::string getDeviceIsoCountry() override { return "KOR"; }
  std::string getSystemProperty(const std::string& key) override { return "value of " + key; }
};

// Searches for one message that contains all the parts; a message with only some of them is passed
// over. An empty list of parts would match the first message there is.
bool LogHas(const testsupport::LogCapture& log, LogType type, const std::vector<std::string>& parts) {
  for (const std::string& message : log.Messages(type)) {
    bool all = true;
    for (const std::string& part : parts) all = all && message.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

class NativePluginsTest : public ::testing::Test {
 protected:
  // Clearing on both sides keeps a test independent of what ran before it and lets go of its
  // doubles afterwards.
  void SetUp() override { NativePlugins::Clear(); }
  void TearDown() override { NativePlugins::Clear(); }
  testsupport::LogCapture log;
};

TEST_F(NativePluginsTest, CallsReachTheImplementationRegisteredUnderTheClassName) {
  auto analytics = std::make_shared<RecordingAnalytics>();
  // Registered by a literal name, then called below without one. That works only while the literal
  // equals INativeFirebaseAnalytics::kClassName, so this also pins the name itself.
  NativePlugins::Register<INativeFirebaseAnalytics>("com.tarnwell.sdk.firebase.core.Analytics", analytics);

  NativeBundle bundle;
  bundle.putString("ad_type", "rewarded");
  bundle.putInt("level", 3);
  // The lambda captures the bundle by reference, which is enough because Call has run it by the
  // time the recorded lines are compared below.
  NativePlugins::Call<INativeFirebaseAnalytics>("logEvent", [&](INativeFirebaseAnalytics& plugin) {
    plugin.logEvent("ad", bundle);
    plugin.logEvent("no_tablet", std::nullopt);
  });
  // The same call with the class name given explicitly, which must lead to the same recorder.
  NativePlugins::Call<INativeFirebaseAnalytics>(INativeFirebaseAnalytics::kClassName, "setConsent",
                                                [](INativeFirebaseAnalytics& plugin) { plugin.setConsent(true); });

  EXPECT_EQ(analytics->calls,
            (std::vector<std::string>{"logEvent ad +2", "logEvent no_tablet (no bundle)", "setConsent 1"}));
  // Get returns the very object that was registered, not a wrapper or a copy.
  EXPECT_EQ(NativePlugins::Get<INativeFirebaseAnalytics>(), analytics);
  EXPECT_TRUE(log.Messages(LogType::Error).empty());
}

TEST_F(NativePluginsTest, ACallWithNothingRegisteredLogsTheClassAndMethodAndAnswersTheNeutralValue) {
  bool ran = false;
  NativePlugins::Call<INativeFirebaseAnalytics>("getAppInstanceId", [&](INativeFirebaseAnalytics& plugin) {
    ran = true;
    plugin.getAppInstanceId();
  });
  // The method name given to Call is only a label for the log, so the lambda is the one way to the
  // plug-in and must not run without it.
  EXPECT_FALSE(ran);
  EXPECT_TRUE(LogHas(log, LogType::Error,
                     {"com.tarnwell.sdk.firebase.core.Analytics", "getAppInstanceId",
                      "register a desktop implementation in plugins/"}));

  // A call with a result must still return something: false for a bool, an empty string, a null
  // pointer or an empty list, depending on what the lambda returns.
  EXPECT_FALSE(NativePlugins::Call<INativeUtilities>(
      "isGooglePlayServicesAvailable", [](INativeUtilities& plugin) { return plugin.isGooglePlayServicesAvailable(); }));
  EXPECT_EQ(NativePlugins::Call<INativeUtilities>(
                "getDeviceIsoCountry", [](INativeUtilities& plugin) { return plugin.getDeviceIsoCountry(); }),
            "");
  EXPECT_EQ(NativePlugins::Call<INativeFirebaseRemoteConfig>(
                "getInstance", [](INativeFirebaseRemoteConfig& plugin) { return plugin.getInstance(); }),
            nullptr);
  EXPECT_TRUE(NativePlugins::Call<INativeFirebaseRemoteConfig>("getRemoteConfigs", [](INativeFirebaseRemoteConfig& plugin) {
                return plugin.getRemoteConfigs();
              }).empty());
  // The error must name the class and the method for calls that return a value too, not just for
  // those that return nothing.
  EXPECT_TRUE(LogHas(log, LogType::Error, {INativeUtilities::kClassName.data(), "getDeviceIsoCountry"}));
  EXPECT_TRUE(LogHas(log, LogType::Error, {INativeFirebaseRemoteConfig::kClassName.data(), "getRemoteConfigs"}));
  // Five calls were made and each logs exactly one error: getAppInstanceId,
  // isGooglePlayServicesAvailable, getDeviceIsoCountry, getInstance and getRemoteConfigs.
  EXPECT_EQ(log.Messages(LogType::Error).size(), 5u);
}

TEST_F(NativePluginsTest, RegisteringAgainReplacesAndANullImplementationUnregisters) {
  auto first = std::make_shared<RecordingAnalytics>();
  auto second = std::make_shared<RecordingAnalytics>();
  // No class name is given here, so both registrations go under the interface's kClassName and the
  // second takes the place of the first.
  NativePlugins::Register<INativeFirebaseAnalytics>(first);
  NativePlugins::Register<INativeFirebaseAnalytics>(second);
  NativePlugins::Call<INativeFirebaseAnalytics>("setConsent", [](INativeFirebaseAnalytics& p) { p.setConsent(false); });
  EXPECT_TRUE(first->calls.empty());
  EXPECT_EQ(second->calls, std::vector<std::string>{"setConsent 0"});

  // A null pointer removes the entry, so the name counts as unregistered instead of being
  // registered with nothing behind it.
  NativePlugins::Register<INativeFirebaseAnalytics>(nullptr);
  EXPECT_FALSE(NativePlugins::IsRegistered(INativeFirebaseAnalytics::kClassName));
  EXPECT_EQ(NativePlugins::Get<INativeFirebaseAnalytics>(), nullptr);
}

TEST_F(NativePluginsTest, AskingForAClassThroughAnotherInterfaceFindsNothingAndSaysWhy) {
  // Puts a utilities plug-in under the analytics name. The entry remembers the interface it was
  // registered with, and asking for another has to give null, never a pointer of the wrong type.
  NativePlugins::Register<INativeUtilities>(INativeFirebaseAnalytics::kClassName, std::make_shared<RecordingUtilities>());
  EXPECT_EQ(NativePlugins::Get<INativeFirebaseAnalytics>(), nullptr);
  // The message names the class, the interface that is registered and the one that was asked for,
  // which is what a reader needs to find the mismatched registration.
  EXPECT_TRUE(LogHas(log, LogType::Error,
                     {INativeFirebaseAnalytics::kClassName.data(), "engine::INativeUtilities",
                      "engine::INativeFirebaseAnalytics"}));
  // The entry itself is intact: asked for by its own interface under the same name, it is found.
  EXPECT_NE(NativePlugins::Get<INativeUtilities>(INativeFirebaseAnalytics::kClassName), nullptr);
}

TEST(NativeBundleTest, KeepsFirstPutOrderReplacesInPlaceAndKeepsIntAndLongApart) {
  NativeBundle bundle;
  bundle.putString("a", "x");
  bundle.putInt("b", 1);
  bundle.putLong("c", 1);
  // Puts an existing key again: the size stays 3, and "a" keeps index 0 with the new value "y".
  bundle.putString("a", "y");
  ASSERT_EQ(bundle.size(), 3u);
  EXPECT_EQ(bundle.entries()[0].key, "a");
  EXPECT_EQ(std::get<std::string>(*bundle.get("a")), "y");
  EXPECT_TRUE(std::holds_alternative<std::int32_t>(*bundle.get("b")));
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(*bundle.get("c")));
  // The numbers are both 1, yet one is stored as 32 bits and the other as 64, and variants holding
  // different alternatives are unequal.
  EXPECT_NE(*bundle.get("b"), *bundle.get("c"));
  // A missing key gives a null pointer, so a result of get must be checked before it is
  // dereferenced unless the key is known to be there.
  EXPECT_EQ(bundle.get("missing"), nullptr);
  EXPECT_FALSE(bundle.containsKey("missing"));
}

}  // namespace
}  // namespace engine
