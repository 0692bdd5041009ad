/*
 * Tests how the configuration store turns JSON files into typed nodes, caches them, upgrades old
 * versions, merges extension files and reports faults. Each test writes files into its own
 * temporary root, asks the store for a node by type or key and checks the fields and the logged
 * messages. The store is static and keeps what it has read, so a test that changes a file after
 * reading it must clear the cache first. Faults come in two sizes: a badly typed or out of range
 * field keeps its default, while invalid JSON drops the whole node or extension.
 */
#include "framework/core/config_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/debug.h"
#include "framework/core/log.h"
#include "tests/support/log_capture.h"

namespace fwtest {

// A record nested in a node. It needs no base class, only a ReadFields member. The default bus
// lets a test tell a list that kept its default from one that was read.
struct Mixer {
  int depth = 4;
  std::vector<std::string> buses{"master"};
  void ReadFields(Velmora::Config::FieldReader& reader) {
    reader.Read("depth", depth);
    reader.Read("buses", buses);
  }
};

// The defaults are part of what is tested: a field that is missing or faulty in the JSON must keep
// them. The store looks for a file named after Key and falls back to one named after
// DefaultAssetName.
struct AudioNode final : Velmora::Config::ConfigNode {
  static constexpr std::string_view Key = "test.audio";
  static constexpr std::string_view DefaultAssetName = "Audio Config Node";

  float volume = 0.5f;
  std::uint32_t channels = 2;
  bool muted = false;
  std::string device = "default";
  std::vector<std::string> banks{};
  Mixer mixer{};

  void ReadFields(Velmora::Config::FieldReader& reader) override {
    reader.Read("volume", volume);
    reader.Read("channels", channels);
    reader.Read("muted", muted);
    reader.Read("device", device);
    reader.Read("banks", banks);
    reader.Read("mixer", mixer);
  }
};

// Version 1 stored speeds in tenths; version 2 added nothing; version 3 stores whole units.
struct VehicleNode final : Velmora::Config::ConfigNode {
  static constexpr std::string_view Key = "test.vehicle";
  static constexpr std::string_view DefaultAssetName = "Vehicle Config Node";

  double speed = 1.0;
  // Records each upgrade call, so a test can check both the version passed and how often the
  // upgrade ran.
  std::vector<int> upgradedFrom{};

  void ReadFields(Velmora::Config::FieldReader& reader) override { reader.Read("speed", speed); }
  int LatestVersion() const override { return 3; }
  // Runs after the fields are read, since it rescales the loaded speed: 40 stored in version 1
  // becomes 4.0. It is called once with the stored version, not once for each version in between,
  // so it has to cover every older format by itself.
  void UpgradeVersion(int fromVersion) override {
    upgradedFrom.push_back(fromVersion);
    if (fromVersion < 2) speed /= 10.0;
  }
};

}  // namespace fwtest

namespace {

using Velmora::Config::ConfigStore;
using fwtest::AudioNode;
using fwtest::VehicleNode;

class ConfigStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made now, the process's logger reads the packaged node rather than this test's.
    (void)Velmora::Log::AutogenerateCategories();
    static std::atomic<int> counter{0};
    // The process id keeps test processes running in parallel apart, and the counter separates the
    // tests within one process.
    root_ = std::filesystem::temp_directory_path() /
            ("fwcore_config_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
    ConfigStore::SetRoot(root_);
  }
  void TearDown() override {
    // The default root comes back before the folder is deleted, so the static store does not keep
    // pointing at a missing directory.
    ConfigStore::UseDefaultRoot();
    std::filesystem::remove_all(root_);
  }

  std::string Write(const std::string& name, const std::string& text) {
    const auto path = root_ / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the store reads it. An existing file of that name is overwritten.
    std::ofstream(path) << text;
    return path.string();
  }

  std::filesystem::path root_;
};

TEST_F(ConfigStoreTest, ReadsFieldsByNameAndMissingFieldsKeepTheirDefaults) {
  Write("test.audio.json", R"({"volume": 0.25, "device": "hdmi", "mixer": {"buses": ["a", "b"]},
                              "unknownField": 1})");

  const auto node = ConfigStore::Get<AudioNode>();

  ASSERT_NE(node, nullptr);
  EXPECT_FLOAT_EQ(node->volume, 0.25f);
  EXPECT_EQ(node->device, "hdmi");
  EXPECT_EQ(node->channels, 2u);
  EXPECT_EQ(node->mixer.depth, 4);
  EXPECT_EQ(node->mixer.buses, (std::vector<std::string>{"a", "b"}));
  // Pointers are compared: lookups by type and by key must share one cached instance. Replace
  // relies on this to reach existing holders.
  EXPECT_EQ(ConfigStore::Get<AudioNode>(), node);
  EXPECT_EQ(ConfigStore::Get("test.audio"), node);
}

TEST_F(ConfigStoreTest, AnAbsentNodeReadsAsAbsentAndTheDefaultAssetNameIsTheFallbackFile) {
  EXPECT_EQ(ConfigStore::Get<AudioNode>(), nullptr);
  EXPECT_EQ(ConfigStore::Get("no.such.key"), nullptr);

  Write("Audio Config Node.json", R"({"channels": 6})");
  // The key was already looked up and found absent, so the cache is cleared to make the store look
  // at the files again.
  ConfigStore::ClearCache();
  const auto node = ConfigStore::Get<AudioNode>();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->channels, 6u);
}

TEST_F(ConfigStoreTest, AWrongTypedFieldIsLoggedWithFileAndFieldAndKeepsItsDefault) {
  // Each faulty value fails in its own way: a string for a number, a negative for an unsigned
  // type, 1 for a boolean, and faults inside a list and a nested record. The valid device shows
  // that reading goes on past them.
  const std::string file = Write("test.audio.json", R"({
      "volume": "loud", "channels": -3, "muted": 1, "device": "usb",
      "banks": ["ok", 7], "mixer": {"depth": "deep", "buses": "one"}})");
  testsupport::LogCapture log;

  const auto node = ConfigStore::Get<AudioNode>();

  ASSERT_NE(node, nullptr);
  EXPECT_FLOAT_EQ(node->volume, 0.5f);
  EXPECT_EQ(node->channels, 2u);
  EXPECT_FALSE(node->muted);
  EXPECT_EQ(node->device, "usb");
  // A bad list element is dropped by itself; the good one before it stays.
  EXPECT_EQ(node->banks, std::vector<std::string>{"ok"});
  EXPECT_EQ(node->mixer.depth, 4);
  EXPECT_EQ(node->mixer.buses, std::vector<std::string>{"master"});
  const std::string prefix = "[ConfigStore] " + file + ": field '";
  const std::string suffix = "; it keeps its default. Fix the value in that file.";
  // The messages are compared in order, and each names the path to the value, such as banks[1] or
  // mixer.depth.
  EXPECT_EQ(log.Messages(engine::LogType::Error),
            (std::vector<std::string>{
                prefix + "volume' is a string but must be a number" + suffix,
                prefix + "channels' is out of range for an unsigned 32-bit integer" + suffix,
                prefix + "muted' is an integer but must be a boolean" + suffix,
                prefix + "banks[1]' is an integer but must be a string" + suffix,
                prefix + "mixer.depth' is a string but must be an integer" + suffix,
                prefix + "mixer.buses' is a string but must be a list" + suffix,
            }));
}

TEST_F(ConfigStoreTest, AFileThatIsNotAJsonObjectIsLoggedAndTheNodeIsAbsent) {
  // A truncated object, valid JSON that is not an object, and an empty file.
  for (const char* text : {R"({"volume": 0.3,)", "[1, 2]", ""}) {
    const std::string file = Write("test.audio.json", text);
    // All passes reuse one file name, so without this the store could answer from the previous
    // pass.
    ConfigStore::ClearCache();
    testsupport::LogCapture log;

    EXPECT_EQ(ConfigStore::Get<AudioNode>(), nullptr) << text;

    const auto errors = log.Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u) << text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(errors[0].rfind("[ConfigStore] " + file + " ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("the \"test.audio\" node is treated as absent"), std::string::npos);
  }
}

// The b file is written before the a file, so creation order cannot pass for name order. Lists are
// appended, plain values are overwritten by the last extension, and nested records merge field by
// field, which keeps depth 8 from the base file.
TEST_F(ConfigStoreTest, ExtensionsMergeIntoTheirNodeInNameOrder) {
  Write("test.audio.json", R"({"volume": 0.25, "banks": ["base"], "mixer": {"depth": 8}})");
  Write("test.audio.ext.b.json", R"({"banks": ["from b"], "device": "b"})");
  Write("test.audio.ext.a.json", R"({"banks": ["from a"], "mixer": {"buses": ["fx"]}, "device": "a"})");
  // Its key only begins with the same letters, so it must not be taken for an extension of
  // test.audio.
  Write("test.audioX.ext.c.json", R"({"device": "not mine"})");

  const auto node = ConfigStore::Get<AudioNode>();

  ASSERT_NE(node, nullptr);
  EXPECT_FLOAT_EQ(node->volume, 0.25f);
  EXPECT_EQ(node->banks, (std::vector<std::string>{"base", "from a", "from b"}));
  EXPECT_EQ(node->device, "b");
  EXPECT_EQ(node->mixer.depth, 8);
  // The built-in "master" bus is gone: the merged files set this field, so its default does not
  // take part.
  EXPECT_EQ(node->mixer.buses, std::vector<std::string>{"fx"});
}

TEST_F(ConfigStoreTest, VersionedNodesUpgradeFromTheirStoredVersion) {
  const struct {
    const char* text;
    std::vector<int> upgradedFrom;
    double speed;
  } rows[] = {
      {R"({"version": 1, "speed": 40})", {1}, 4.0},
      {R"({"speed": 40})", {0}, 4.0},
      {R"({"version": 2, "speed": 40})", {2}, 40.0},
      {R"({"version": 3, "speed": 40})", {}, 40.0},
  };
  for (const auto& row : rows) {
    Write("test.vehicle.json", row.text);
    ConfigStore::ClearCache();
    const auto node = ConfigStore::Get<VehicleNode>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->upgradedFrom, row.upgradedFrom) << row.text;
    EXPECT_DOUBLE_EQ(node->speed, row.speed) << row.text;
    // The node reports the latest version after loading, even when no upgrade was needed.
    EXPECT_EQ(node->version, 3) << row.text;
  }
}

TEST_F(ConfigStoreTest, ReplacePutsNewValuesIntoTheSameNodeAndRaisesItsUpdate) {
  Write("test.audio.json", R"({"volume": 0.25, "device": "hdmi", "banks": ["a"]})");
  const auto node = ConfigStore::Get<AudioNode>();
  ASSERT_NE(node, nullptr);
  int updates = 0;
  float volumeSeen = 0;
  // The handler reads the node itself, which shows that the new values are in place before the
  // event is raised.
  node->OnExternalUpdate.Add([&] {
    ++updates;
    volumeSeen = node->volume;
  });

  ConfigStore::Replace("test.audio", {{"volume", 0.75}, {"channels", 8}});

  // Replace fills the existing object, so code that already holds the node sees the new values
  // without asking again.
  EXPECT_EQ(ConfigStore::Get<AudioNode>(), node);
  EXPECT_EQ(updates, 1);
  EXPECT_FLOAT_EQ(volumeSeen, 0.75f);
  EXPECT_EQ(node->channels, 8u);
  EXPECT_EQ(node->device, "default");  // replaced, not patched
  EXPECT_TRUE(node->banks.empty());

  // An unknown key and a value that is not a JSON object are caller errors and throw, unlike
  // faults in files, which are logged.
  EXPECT_THROW(ConfigStore::Replace("no.such.key", nlohmann::json::object()), std::invalid_argument);
  EXPECT_THROW(ConfigStore::Replace("test.audio", nlohmann::json::array()), std::invalid_argument);
}

TEST_F(ConfigStoreTest, ReplacingAnAbsentNodeCreatesIt) {
  // This first lookup lets the store find the node absent, so Replace also has to override that
  // earlier answer.
  ASSERT_EQ(ConfigStore::Get<AudioNode>(), nullptr);
  ConfigStore::Replace("test.audio", {{"device", "bt"}});
  const auto node = ConfigStore::Get<AudioNode>();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->device, "bt");
}

TEST_F(ConfigStoreTest, MalformedUtf8ReadsAsReplacementCharactersAndKeepsTheNode) {
  // The byte C0 never occurs in valid UTF-8. It is replaced in the text, and the node loads with a
  // warning and no lost fields.
  const std::string file = Write("test.audio.json", "{\"device\": \"hd\xC0mi\", \"volume\": 0.25}");
  testsupport::LogCapture log;

  const auto node = ConfigStore::Get<AudioNode>();

  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->device, "hd\uFFFDmi");
  EXPECT_FLOAT_EQ(node->volume, 0.25f);
  EXPECT_EQ(log.Messages(engine::LogType::Warning),
            (std::vector<std::string>{"[ConfigStore] " + file +
                                      " is not valid UTF-8; its malformed bytes read as U+FFFD. Save the file as UTF-8."}));
}

// A fault in a node's JSON, in the node's own file or in one of its extensions.
struct JsonFaultRow {
  const char* name;
  std::string nodeText;
  std::string extensionText;  // empty: no extension file
  bool nodeLoads;             // false: the node is absent; true: it loads without the extension
  std::string fault;          // a part of the one error
};

// DeepLists(2) gives "[[]]". The result is valid JSON, so only its depth can make it fail.
std::string DeepLists(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class ConfigStoreJsonFaultTest : public ConfigStoreTest, public ::testing::WithParamInterface<JsonFaultRow> {};

TEST_P(ConfigStoreJsonFaultTest, LeavesTheNodeOrTheExtensionOutWithOneErrorNamingFileAndField) {
  const JsonFaultRow& row = GetParam();
  const std::string nodeFile = Write("test.audio.json", row.nodeText);
  // An empty path stands for no extension file, matching the row's empty text.
  const std::string extensionFile =
      row.extensionText.empty() ? std::string() : Write("test.audio.ext.fault.json", row.extensionText);
  testsupport::LogCapture log;

  std::shared_ptr<AudioNode> node;
  // The node is declared outside the macro so that it can be used afterwards. A fault in a file
  // must end in a log entry and never in an exception.
  ASSERT_NO_THROW(node = ConfigStore::Get<AudioNode>());

  const auto errors = log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The error has to name the file that holds the fault, which is the extension whenever the row
  // has one.
  const std::string& faulty = row.extensionText.empty() ? nodeFile : extensionFile;
  EXPECT_EQ(errors[0].rfind("[ConfigStore] " + faulty + " is not valid JSON (", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(row.fault), std::string::npos) << errors[0];
  // A broken extension costs only itself: the base file still supplies the device. A broken node
  // file leaves no node at all.
  if (row.nodeLoads) {
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->device, "base");
    EXPECT_NE(errors[0].find("this extension of the \"test.audio\" node is left out"), std::string::npos);
  } else {
    EXPECT_EQ(node, nullptr);
    EXPECT_NE(errors[0].find("the \"test.audio\" node is treated as absent"), std::string::npos);
  }
}

// The largest double is about 1.8e308, so 1e400, -1e999 and 2e308 are all out of range, and each
// makes its whole file invalid. The deep lists sit in a field that the node never reads, so the
// limit of 64 levels applies to the file and not just to known fields.
INSTANTIATE_TEST_SUITE_P(
    Faults, ConfigStoreJsonFaultTest,
    ::testing::Values(
        JsonFaultRow{"NumberBeyondADoubleInAField", R"({"device": "base", "volume": 1e400})", "", false,
                     "number 1e400 is outside the range of a double, at 'volume'"},
        JsonFaultRow{"NumberBeyondADoubleInARecord", R"({"device": "base", "mixer": {"depth": -1e999}})", "", false,
                     "at 'mixer.depth'"},
        JsonFaultRow{"NumberBeyondADoubleInAList", R"({"device": "base", "banks": ["a", 2e308]})", "", false,
                     "at 'banks[1]'"},
        JsonFaultRow{"NumberBeyondADoubleInAnExtension", R"({"device": "base"})", R"({"device": 1e400})", true,
                     "at 'device'"},
        JsonFaultRow{"NodeNestedAHundredThousandDeep",
                     R"({"device": "base", "extra": )" + DeepLists(100000) + "}", "", false,
                     "nested deeper than 64 levels"},
        JsonFaultRow{"ExtensionNestedAHundredThousandDeep", R"({"device": "base", "extra": {}})",
                     R"({"extra": )" + DeepLists(100000) + "}", true, "nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

// 1e300 fits a double, so the JSON is valid, but it exceeds the float maximum of about 3.4e38.
// Only this field is lost, whereas 1e400 above costs the whole node.
TEST_F(ConfigStoreTest, AFloatFieldBeyondItsRangeKeepsItsDefault) {
  const std::string file = Write("test.audio.json", R"({"volume": 1e300, "device": "usb"})");
  testsupport::LogCapture log;

  const auto node = ConfigStore::Get<AudioNode>();

  ASSERT_NE(node, nullptr);
  EXPECT_FLOAT_EQ(node->volume, 0.5f);
  EXPECT_EQ(node->device, "usb");
  EXPECT_EQ(log.Messages(engine::LogType::Error),
            std::vector<std::string>{"[ConfigStore] " + file +
                                     ": field 'volume' is out of range for a 32-bit floating-point number; it keeps "
                                     "its default. Fix the value in that file."});
}

// Logging a node's fault may create the logger, whose creation reads the "logger" node: this
// sink stands in for that creation by reading the faulty node while its error is logged.
TEST_F(ConfigStoreTest, ANodesFaultIsLoggedOnceEvenWhenLoggingItReadsTheNodeAgain) {
  Write("test.audio.json", R"({"channels": "six", "device": "hdmi"})");
  testsupport::LogCapture log;
  std::shared_ptr<AudioNode> readWhileLogging;
  int reads = 0;
  const int sink = engine::Debug::AddSink([&](const engine::LogEntry& entry) {
    // Only the first error triggers the nested read. Without the counter, an error logged by that
    // read would call it again without end.
    if (entry.type != engine::LogType::Error || reads++ > 0) return;
    readWhileLogging = ConfigStore::Get<AudioNode>();
  });

  const auto node = ConfigStore::Get<AudioNode>();
  // The sink captures locals by reference and is removed before the first ASSERT, which could
  // return early and leave it registered with dangling references.
  engine::Debug::RemoveSink(sink);

  ASSERT_NE(node, nullptr);
  // The nested read gets the same object as the outer one, so the node is already available from
  // the store when its fault is logged. A second load would have logged the fault twice.
  EXPECT_EQ(readWhileLogging, node);
  EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
}

}  // namespace
