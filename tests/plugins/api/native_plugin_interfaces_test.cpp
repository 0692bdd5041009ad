// The plug-in interfaces are reached under their fixed Java class names, and a call to one
// nobody registered names that class.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/native/native_bundle.h"
#include "engine/platform/native/native_plugins.h"
#include "plugins/api/native_firebase_analytics.h"
#include "plugins/api/native_firebase_remote_config.h"
#include "plugins/api/native_utilities.h"
#include "tests/support/log_capture.h"

namespace plugins {
namespace {

using engine::LogType;
using engine::NativeBundle;
using engine::NativePlugins;

// Turns each call and its arguments into one line of text, so a test can compare the whole
// sequence of calls in a single assertion.
class RecordingAnalytics final : public INativeFirebaseAnalytics {
 public:
  void logEvent(const std::string& name, const std::optional<NativeBundle>& parameters) override {
    // Only the number of bundle entries is recorded: one entry gives "logEvent ad +1", and a
    // missing bundle is kept apart from an empty one, which would give "+0".
    calls.push_back("logEvent " + name + (parameters ? " +" + std::to_string(parameters->size()) : " (no bundle)"));
  }
  void setConsent(bool hasConsent) override { calls.push_back(std::string("setConsent ") + (hasConsent ? "1" : "0")); }
  void setUserProperty(const std::string& name, const std::string& value) override {
    calls.push_back("setUserProperty " + name + "=" + value);
  }
  void getAppInstanceId() override { calls.push_back("getAppInstanceId"); }
  void getFirebaseInstallationAuthToken() override { calls.push_back("getFirebaseInstallationAuthToken"); }

  std::vector<std::string> calls;
};

class NativePluginInterfacesTest : public ::testing::Test {
 protected:
  // The registry is static and outlives a test. Clearing it first drops whatever earlier tests
  // registered, and clearing it afterwards keeps this test's plug-in from reaching the next one.
  void SetUp() override { NativePlugins::Clear(); }
  void TearDown() override { NativePlugins::Clear(); }
  testsupport::LogCapture log;
};

TEST_F(NativePluginInterfacesTest, AnImplementationRegisteredUnderTheJavaClassNameIsWhatTheInterfaceReaches) {
  auto analytics = std::make_shared<RecordingAnalytics>();
  // The calls below pass only the interface type, so they find this object only if the name given
  // here equals the one tied to the interface.
  NativePlugins::Register<INativeFirebaseAnalytics>("com.tarnwell.sdk.firebase.core.Analytics", analytics);

  NativeBundle bundle;
  bundle.putString("ad_type", "rewarded");
  NativePlugins::Call<INativeFirebaseAnalytics>("logEvent",
                                                [&](INativeFirebaseAnalytics& plugin) { plugin.logEvent("ad", bundle); });
  EXPECT_EQ(analytics->calls, std::vector<std::string>{"logEvent ad +1"});
  // Comparing the shared pointers checks for the very same object, not just one that behaves
  // alike.
  EXPECT_EQ(NativePlugins::Get<INativeFirebaseAnalytics>(), analytics);
  EXPECT_TRUE(log.Messages(LogType::Error).empty());
}

TEST_F(NativePluginInterfacesTest, ACallToAnUnregisteredPlugInNamesItsJavaClass) {
  // With nothing registered there is no plug-in to hand to the lambda, so its body does not run
  // and the call only logs an error.
  NativePlugins::Call<INativeFirebaseAnalytics>("getAppInstanceId",
                                                [](INativeFirebaseAnalytics& plugin) { plugin.getAppInstanceId(); });
  // A call that should return a value still returns one without a plug-in: false here, and an
  // empty result for the remote configs below.
  EXPECT_FALSE(NativePlugins::Call<INativeUtilities>(
      "isGooglePlayServicesAvailable", [](INativeUtilities& plugin) { return plugin.isGooglePlayServicesAvailable(); }));
  EXPECT_TRUE(NativePlugins::Call<INativeFirebaseRemoteConfig>("getRemoteConfigs", [](INativeFirebaseRemoteConfig& plugin) {
                return plugin.getRemoteConfigs();
              }).empty());

  // One error per call, in call order, each naming the Java class and the method.
  const std::vector<std::string> errors = log.Messages(LogType::Error);
  // This has to be an ASSERT, because the loop below indexes errors by the positions in named and
  // would read past the end of a shorter list.
  ASSERT_EQ(errors.size(), 3u);
  const std::vector<std::pair<std::string, std::string>> named = {
      {"com.tarnwell.sdk.firebase.core.Analytics", "'getAppInstanceId'"},
      {"com.tarnwell.sdk.utils.NativeUtilities", "'isGooglePlayServicesAvailable'"},
      {"com.tarnwell.sdk.firebaseremoteconfig.NativeFirebaseRemoteConfig", "'getRemoteConfigs'"}};
  for (std::size_t i = 0; i < named.size(); ++i) {
    // The quotes are part of the search text, so a longer class name that merely contains this one
    // does not match.
    EXPECT_NE(errors[i].find("'" + named[i].first + "'"), std::string::npos) << errors[i];
    EXPECT_NE(errors[i].find(named[i].second), std::string::npos) << errors[i];
  }
}

}  // namespace
}  // namespace plugins
