/*
 * Exercises the NativePlugins registry, which finds a shared implementation by class name and runs
 * a caller's lambda on it, and the NativeBundle that carries parameters to a plug-in. Two small
 * interfaces and their test doubles stand on either side of the registry: one records calls, the
 * other returns values. The registry is static state shared by the tests, so the fixture empties
 * it around each one, and a log capture shows what the registry reports when a lookup fails.
 */
#include "engine/platform/native/native_plugins.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/native/native_bundle.h"
#include "tests/support/log_capture.h"

namespace engine::testplugins {

// Two plug-in shapes of the registry's own: one that is told things, one that answers, with
// every kind of answer a neutral value exists for.
class IRecorder {
 public:
  // The name the registry falls back on when Register, Call or Get is given none. IsRegistered is
  // asked with it explicitly.
  static constexpr std::string_view kClassName = "org.example.plugin.Recorder";
  virtual ~IRecorder() = default;
  virtual void record(const std::string& name, const std::optional<NativeBundle>& parameters) = 0;
  virtual void setFlag(bool flag) = 0;
};

class IDeviceFacts {
 public:
  static constexpr std::string_view kClassName = "org.example.plugin.DeviceFacts";
  virtual ~IDeviceFacts() = default;
  // The four return types each have a neutral value that Call must produce without a plug-in:
  // false, an empty string, a null pointer and an empty list.
  virtual bool isAvailable() = 0;
  virtual std::string country() = 0;
  virtual std::shared_ptr<IDeviceFacts> getInstance() = 0;
  virtual std::vector<std::string> values() = 0;
};

namespace {

// Writes every call as one line, so a test compares what reached the plug-in in order.
class RecordingRecorder final : public IRecorder {
 public:
  void record(const std::string& name, const std::optional<NativeBundle>& parameters) override {
    // Keeps a missing bundle apart from an empty one: no bundle gives "(no bundle)", an empty one
    // would give "+0", and two entries give "+2".
    calls.push_back("record " + name + (parameters ? " +" + std::to_string(parameters->size()) : " (no bundle)"));
  }
  void setFlag(bool flag) override { calls.push_back(std::string("setFlag ") + (flag ? "1" : "0")); }

  std::vector<std::string> calls;
};

// Registered under the recorder's class name in the wrong-interface test, which asks only whether
// it is found, not what it answers.
class FixedDeviceFacts final : public IDeviceFacts {
 public:
  bool isAvailable() override { return true; }
  std::string country() override { return "KOR"; }
  std::shared_ptr<IDeviceFacts> getInstance() override { return nullptr; }
  std::vector<std::string> values() override { return {"a"}; }
};

// True when a single message of that type contains every part. Parts spread over several messages
// don't count, and with no messages the answer is false.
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
  // Cleared before the test so earlier registrations can't answer its calls, and after it so no
  // implementation stays held by the registry.
  void SetUp() override { NativePlugins::Clear(); }
  void TearDown() override { NativePlugins::Clear(); }
  testsupport::LogCapture log;
};

TEST_F(NativePluginsTest, CallsReachTheImplementationRegisteredUnderTheClassName) {
  auto recorder = std::make_shared<RecordingRecorder>();
  // The literal has the same text as IRecorder::kClassName, which is why the calls below that give
  // no class name still find this recorder.
  NativePlugins::Register<IRecorder>("org.example.plugin.Recorder", recorder);

  NativeBundle bundle;
  bundle.putString("ad_type", "rewarded");
  bundle.putInt("level", 3);
  // One Call hands over the plug-in once, and the lambda may use it several times. The string
  // "record" is separate from what the lambda does and serves the error message when no plug-in is
  // found.
  NativePlugins::Call<IRecorder>("record", [&](IRecorder& plugin) {
    plugin.record("ad", bundle);
    plugin.record("no_tablet", std::nullopt);
  });
  NativePlugins::Call<IRecorder>(IRecorder::kClassName, "setFlag", [](IRecorder& plugin) { plugin.setFlag(true); });

  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"record ad +2", "record no_tablet (no bundle)", "setFlag 1"}));
  EXPECT_EQ(NativePlugins::Get<IRecorder>(), recorder);
  EXPECT_TRUE(log.Messages(LogType::Error).empty());
}

TEST_F(NativePluginsTest, ACallWithNothingRegisteredLogsTheClassAndMethodAndAnswersTheNeutralValue) {
  bool ran = false;
  NativePlugins::Call<IRecorder>("setFlag", [&](IRecorder& plugin) {
    ran = true;
    plugin.setFlag(true);
  });
  // Without a plug-in there is nothing to pass by reference, so the lambda must be skipped
  // altogether.
  EXPECT_FALSE(ran);
  EXPECT_TRUE(LogHas(log, LogType::Error,
                     {"org.example.plugin.Recorder", "setFlag", "register a desktop implementation in plugins/"}));

  EXPECT_FALSE(NativePlugins::Call<IDeviceFacts>("isAvailable", [](IDeviceFacts& plugin) { return plugin.isAvailable(); }));
  EXPECT_EQ(NativePlugins::Call<IDeviceFacts>("country", [](IDeviceFacts& plugin) { return plugin.country(); }), "");
  EXPECT_EQ(NativePlugins::Call<IDeviceFacts>("getInstance", [](IDeviceFacts& plugin) { return plugin.getInstance(); }),
            nullptr);
  EXPECT_TRUE(NativePlugins::Call<IDeviceFacts>("values", [](IDeviceFacts& plugin) { return plugin.values(); }).empty());
  // data() can be used as a C string here because kClassName views a string literal, which ends in
  // a null character.
  EXPECT_TRUE(LogHas(log, LogType::Error, {IDeviceFacts::kClassName.data(), "country"}));
  EXPECT_TRUE(LogHas(log, LogType::Error, {IDeviceFacts::kClassName.data(), "values"}));
  // One error for each failed call: setFlag, isAvailable, country, getInstance and values.
  EXPECT_EQ(log.Messages(LogType::Error).size(), 5u);
}

TEST_F(NativePluginsTest, RegisteringAgainReplacesAndANullImplementationUnregisters) {
  auto first = std::make_shared<RecordingRecorder>();
  auto second = std::make_shared<RecordingRecorder>();
  NativePlugins::Register<IRecorder>(first);
  NativePlugins::Register<IRecorder>(second);
  NativePlugins::Call<IRecorder>("setFlag", [](IRecorder& p) { p.setFlag(false); });
  // The first recorder is still alive through this test's own pointer, so its empty list shows
  // that the call went to the replacement alone.
  EXPECT_TRUE(first->calls.empty());
  EXPECT_EQ(second->calls, std::vector<std::string>{"setFlag 0"});

  NativePlugins::Register<IRecorder>(nullptr);
  EXPECT_FALSE(NativePlugins::IsRegistered(IRecorder::kClassName));
  EXPECT_EQ(NativePlugins::Get<IRecorder>(), nullptr);
}

TEST_F(NativePluginsTest, AskingForAClassThroughAnotherInterfaceFindsNothingAndSaysWhy) {
  // The entry sits under the recorder's name but is stored as an IDeviceFacts. The registry has to
  // compare the interface asked for with the one registered, since treating one as the other would
  // call through the wrong type.
  NativePlugins::Register<IDeviceFacts>(IRecorder::kClassName, std::make_shared<FixedDeviceFacts>());
  EXPECT_EQ(NativePlugins::Get<IRecorder>(), nullptr);
  EXPECT_TRUE(LogHas(log, LogType::Error,
                     {IRecorder::kClassName.data(), "engine::testplugins::IDeviceFacts", "engine::testplugins::IRecorder"}));
  // The failed lookup leaves the entry in place, and the interface it was registered with still
  // finds it under that name.
  EXPECT_NE(NativePlugins::Get<IDeviceFacts>(IRecorder::kClassName), nullptr);
}

TEST(NativeBundleTest, KeepsFirstPutOrderReplacesInPlaceAndKeepsIntAndLongApart) {
  NativeBundle bundle;
  bundle.putString("a", "x");
  bundle.putInt("b", 1);
  bundle.putLong("c", 1);
  bundle.putString("a", "y");
  // Four puts but three entries: the second put of "a" replaces the value and keeps its place at
  // index 0.
  ASSERT_EQ(bundle.size(), 3u);
  EXPECT_EQ(bundle.entries()[0].key, "a");
  EXPECT_EQ(std::get<std::string>(*bundle.get("a")), "y");
  EXPECT_TRUE(std::holds_alternative<std::int32_t>(*bundle.get("b")));
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(*bundle.get("c")));
  // Both hold 1, but variants with different alternatives never compare equal, so the int and the
  // long stay distinct.
  EXPECT_NE(*bundle.get("b"), *bundle.get("c"));
  EXPECT_EQ(bundle.get("missing"), nullptr);
  EXPECT_FALSE(bundle.containsKey("missing"));
}

}  // namespace
}  // namespace engine::testplugins
