/*
 * Takes the remote config plugin through initialize, fetch and getRemoteConfigs, with values from
 * a file in the data folder or from a local HTTP server. Answers arrive as messages to a scene
 * object on later frames, and the fixture records their names. A successful fetch replaces the
 * values; a failed one leaves the earlier ones in place. The seconds given to initialize set how
 * long fetched values are reused before the source is read again.
 */
#include "plugins/firebase/native_firebase_remote_config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/http/http_system.h"
#include "engine/platform/native/native_message_receiver.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_files.h"
#include "tests/support/test_world.h"

namespace plugins {
namespace {

using RemoteConfig = INativeFirebaseRemoteConfig::RemoteConfig;

// The stand-in with the object its answers go to; every answer is recorded by name.
class NativeFirebaseRemoteConfigTest : public ::testing::Test {
 protected:
  NativeFirebaseRemoteConfigTest() {
    // HTTP requests advance with the loop's frames, so without this a fetch from a URL would get
    // no answer.
    world.loop().AddSystem(&http);
    auto& receiver = world.scene().CreateObject("FirebaseRemoteConfig").AddComponent<engine::NativeMessageReceiver>();
    for (const char* name : {"OnInitializeSucceeded", "OnFetchSucceeded", "OnFetchFailed"}) {
      receiver.Register(name, [this, name](const std::string&) { answers.emplace_back(name); });
    }
  }

  void WriteValues(const std::string& text) {
    testsupport::WriteFile(world.dataDirectory() / NativeFirebaseRemoteConfig::kFileName, text);
  }
  void Initialize(int seconds) {
    plugin->initialize(seconds);
    world.Frame();
  }
  // Runs frames until an answer arrives (HTTP completes on later frames).
  std::string Fetch() {
    // Drops the answer left by initialize or an earlier fetch, which would otherwise end the loop
    // at once and be returned as this fetch's result.
    answers.clear();
    plugin->fetch();
    // Gives up after 5000 frames. The 1 ms sleep gives the local server real time to respond,
    // since frames here run faster than the clock. On giving up, the empty result matches neither
    // answer name and the test fails instead of hanging.
    for (int frame = 0; frame < 5000 && answers.empty(); ++frame) {
      world.Frame();
      if (answers.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return answers.empty() ? "" : answers.front();
  }

  testsupport::LocalHttpServer server;
  testsupport::TestWorld world{{.dataDirectory = true}};
  engine::HttpSystem http;
  std::shared_ptr<NativeFirebaseRemoteConfig> plugin = std::make_shared<NativeFirebaseRemoteConfig>();
  std::vector<std::string> answers;
};

TEST_F(NativeFirebaseRemoteConfigTest, InitialisationAnswersSucceededAfterTheCall) {
  plugin->getInstance()->initialize(3600);  // answered on delivery, not here
  EXPECT_TRUE(answers.empty());
  world.Frame();
  EXPECT_EQ(answers, std::vector<std::string>{"OnInitializeSucceeded"});
}

TEST_F(NativeFirebaseRemoteConfigTest, TheFileInTheDataFolderGivesTheValuesInItsOrder) {
  // Numbers and booleans are turned into text, 5 into "5" and true into "true". The array and the
  // null have no such form and are left out, each with a warning, which makes the two counted
  // below.
  WriteValues(R"({"INTERSTITIAL_AD_TIME_INTERVAL": "30", "RV_RESET_INT_QUEUE": 5, "X": true, "L": [1], "N": null})");
  Initialize(0);
  EXPECT_EQ(Fetch(), "OnFetchSucceeded");
  EXPECT_EQ(plugin->getRemoteConfigs(), (std::vector<RemoteConfig>{
                                            {"INTERSTITIAL_AD_TIME_INTERVAL", "30"}, {"RV_RESET_INT_QUEUE", "5"}, {"X", "true"}}));
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 2u) << "one line per member left out";
}

TEST_F(NativeFirebaseRemoteConfigTest, NoFileIsAFetchWithNoValues) {
  // An absent file is a success without values, unlike an empty file, which is among the broken
  // ones below.
  Initialize(0);
  EXPECT_EQ(Fetch(), "OnFetchSucceeded");
  EXPECT_TRUE(plugin->getRemoteConfigs().empty());
}

TEST_F(NativeFirebaseRemoteConfigTest, WithinTheMinimumIntervalTheFetchedValuesAnswerWithoutReadingAgain) {
  WriteValues(R"({"A": "1"})");
  Initialize(3600);
  EXPECT_EQ(Fetch(), "OnFetchSucceeded");
  WriteValues(R"({"A": "2"})");
  // Ten seconds are far inside 3600, so the rewritten file is not read and A stays "1". With the
  // interval cut to 5 the same ten seconds are past it, and the next fetch finds "2".
  world.Seconds(10.0);
  EXPECT_EQ(Fetch(), "OnFetchSucceeded");
  EXPECT_EQ(plugin->getRemoteConfigs(), (std::vector<RemoteConfig>{{"A", "1"}}));

  Initialize(5);
  EXPECT_EQ(Fetch(), "OnFetchSucceeded");
  EXPECT_EQ(plugin->getRemoteConfigs(), (std::vector<RemoteConfig>{{"A", "2"}})) << "past the interval it reads again";
}

class BrokenRemoteConfigFileTest : public NativeFirebaseRemoteConfigTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenRemoteConfigFileTest, FailsTheFetchByNameKeepsTheLastValuesAndSaysWhy) {
  WriteValues(R"({"A": "1"})");
  Initialize(0);
  ASSERT_EQ(Fetch(), "OnFetchSucceeded");
  WriteValues(GetParam());
  // Leaves only the failed fetch to account for the single warning counted below.
  world.log().Clear();
  EXPECT_EQ(Fetch(), "OnFetchFailed");
  EXPECT_EQ(plugin->getRemoteConfigs(), (std::vector<RemoteConfig>{{"A", "1"}}));
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 1u);
}

// The cases cover empty and cut-off text, valid JSON that is not an object, a missing comma, text
// that is not valid UTF-8, and extra text after a complete object. They are named by index because
// the strings themselves cannot serve as test names.
INSTANTIATE_TEST_SUITE_P(Files, BrokenRemoteConfigFileTest,
                         ::testing::Values("", "{", "[]", "42", "{\"A\": 1 \"B\": 2}", "{\"A\": \"\xc3\"}",
                                           "\xef\xbb\xbf{\"A\": \"1\"", "{\"A\": \"1\"} trailing"),
                         [](const auto& info) { return "File" + std::to_string(info.index); });

TEST_F(NativeFirebaseRemoteConfigTest, AUrlIsFetchedOverHttpAndItsFailureIsAFailedFetch) {
  server.Route("GET", "/rc.json", {.body = R"({"INTERSTITIAL_AD_TIME_INTERVAL": "7"})"});
  plugin->SetSourceUrl(server.url("/rc.json"));
  Initialize(0);
  EXPECT_EQ(Fetch(), "OnFetchSucceeded");
  EXPECT_EQ(plugin->getRemoteConfigs(), (std::vector<RemoteConfig>{{"INTERSTITIAL_AD_TIME_INTERVAL", "7"}}));

  // The server has no route for this path. With an interval of 0 the fetch goes to the source each
  // time, so the failure cannot hide behind reused values, and the one value from before must
  // remain.
  plugin->SetSourceUrl(server.url("/missing"));
  EXPECT_EQ(Fetch(), "OnFetchFailed");
  EXPECT_EQ(plugin->getRemoteConfigs().size(), 1u);
  plugin->SetSourceUrl("file:///etc/passwd");
  EXPECT_EQ(Fetch(), "OnFetchFailed");
}

}  // namespace
}  // namespace plugins
