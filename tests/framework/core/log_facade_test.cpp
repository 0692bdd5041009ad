/*
 * Drives the static logging facade and its macros against the process's shared logger and reads
 * the outcome back through a capture output. Each fixture adds a config with one category rule,
 * turns category generation on, and undoes both afterwards, because the logger outlives the test.
 * Probe structs and provoking functions serve as callers, so a rule can be matched against the
 * namespace an entry comes from. Entries collect in state shared by the tests, which is why it is
 * cleared before anything is logged.
 */
#include "framework/core/log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/core/config_store.h"
#include "framework/core/service_registry.h"
#include "tests/framework/core/logger_test_support.h"

namespace fwtest::probe {

// The macros pick up the enclosing function, so calls made here fall under the category
// "fwtest.probe". The fixture's rule on that category accepts errors and refuses warnings.
struct Reporter {
  static void Warn() { VLOG_WARNING("categorised warning"); }
  static void WarnFormat(int code) { VLOG_WARNING_FORMAT(7, "categorised {0}", code); }
  static bool MayWarn(const Velmora::FilteredLogger::ILoggerOutputConfig& config) {
    return VLOG_CAN_DISPLAY_LOG(config, Velmora::FilteredLogger::Severity::Warning);
  }
  static bool MayErr(const Velmora::FilteredLogger::ILoggerOutputConfig& config) {
    return VLOG_CAN_DISPLAY_LOG(config, 3u, Velmora::FilteredLogger::Severity::Error);
  }
};

// One call site, logged from again and again.
struct Repeater {
  // The priority varies between calls while the call site stays the same, so a refusal remembered
  // for one priority can be tested against another.
  static void Warn(int priority) { VLOG_WARNING("repeated warning", priority); }
};

}  // namespace fwtest::probe

namespace {

using Velmora::Log;
using Velmora::FilteredLogger::Severity;
using fwtest::CaptureOutput;

// Adds a capture config to the process's logger for one test.
class LogFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fwtest::RegisterCaptureOutput();
    CaptureOutput::Clear();
    config_ = std::make_shared<fwtest::TestConfig>();
    // The mask holds just the Error bit and the minimum priority is 0, so below "fwtest.probe" a
    // warning is refused at any priority and an error passes at any.
    config_->categories = {{"fwtest.probe", static_cast<int>(Severity::Error), 0}};
    Log::AddConfig(config_);
    // Generation is a setting of the shared logger, so the old value is read before it is
    // overwritten and put back in TearDown.
    autogenerate_ = Log::AutogenerateCategories();
    Log::SetAutogenerateCategories(true);
  }
  void TearDown() override {
    Log::SetAutogenerateCategories(autogenerate_);
    Log::RemoveConfig(config_);
  }

  // Kept for the whole test because removal needs the same config that was added.
  std::shared_ptr<fwtest::TestConfig> config_;
  bool autogenerate_ = false;
};

TEST_F(LogFacadeTest, EveryFormPassesItsMessagePriorityAndContext) {
  engine::Object context;
  // Passed as a whole, the vector supplies one argument per element, so "{0}{1}{2}{3}" becomes
  // "a2c4.5" instead of using the vector as argument 0.
  const std::vector<Velmora::FormatValue> parameters{"a", 2, 'c', 4.5};

  Log::Info("plain");
  Log::Warning(std::string("prioritised"), 5);
  Log::Error("with context", &context);
  Log::Info("both", 6u, &context);
  Log::Warning([] { return std::string("built"); }, 2);
  Log::Error(42, 0);
  Log::InfoFormat("{0}+{1}", 1, 2);
  Log::WarningFormat(3, "{0}!", "p");
  Log::ErrorFormat(&context, "{0}{1}{2}", 'x', 'y', 'z');
  Log::InfoFormat(4, &context, "{0}{1}{2}{3}", parameters);
  Log::InfoFormat("{0}{1}{2}{3}{4}", 1, 2, 3, 4, 5);

  struct Expected {
    std::string message;
    std::uint32_t priority;
    Severity severity;
    const engine::Object* context;
  };
  // Rows stand in the order of the calls above, since entries are paired with them by index. A new
  // call needs its row at the same position.
  const std::vector<Expected> expected{
      {"plain", 0, Severity::Info, nullptr},        {"prioritised", 5, Severity::Warning, nullptr},
      {"with context", 0, Severity::Error, &context}, {"both", 6, Severity::Info, &context},
      {"built", 2, Severity::Warning, nullptr},     {"42", 0, Severity::Error, nullptr},
      {"1+2", 0, Severity::Info, nullptr},          {"p!", 3, Severity::Warning, nullptr},
      {"xyz", 0, Severity::Error, &context},        {"a2c4.5", 4, Severity::Info, &context},
      {"12345", 0, Severity::Info, nullptr},
  };
  const auto entries = CaptureOutput::Entries();
  // Stops the test on a mismatch, as the loop below indexes entries by the expected size.
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].message, expected[i].message) << i;
    EXPECT_EQ(entries[i].priority, expected[i].priority) << i;
    EXPECT_EQ(entries[i].severity, expected[i].severity) << i;
    EXPECT_EQ(entries[i].context, expected[i].context) << i;
  }
  EXPECT_TRUE(Log::IsCreated());
}

// Both Reporter warnings are refused by the rule on their namespace. The direct Log::Warning
// passes no caller, so no category applies, and the macro error comes from this test's own body,
// outside "fwtest.probe".
TEST_F(LogFacadeTest, MacroFormsTakeTheirCategoriesFromTheCallingFunction) {
  fwtest::probe::Reporter::Warn();
  fwtest::probe::Reporter::WarnFormat(1);
  Log::Warning("uncategorised warning");
  VLOG_ERROR("categorised error");

  EXPECT_EQ(CaptureOutput::Messages(),
            (std::vector<std::string>{"uncategorised warning", "categorised error"}));
}

TEST_F(LogFacadeTest, CanDisplayLogAnswersForTheDefaultAndForAGivenConfig) {
  auto errorsOnly = std::make_shared<fwtest::TestConfig>();
  errorsOnly->typeFilter = static_cast<int>(Severity::Error);
  errorsOnly->disableBuiltInOutput = false;
  Log::AddConfig(errorsOnly);

  EXPECT_FALSE(Log::CanDisplayLog(*errorsOnly, Severity::Warning));
  EXPECT_TRUE(Log::CanDisplayLog(*errorsOnly, 9, Severity::Error));
  // With no config named, the default configuration answers. It accepts Info, which errorsOnly
  // would refuse, so the two forms are seen to ask different configurations.
  EXPECT_TRUE(Log::CanDisplayLog(Severity::Info));
  Log::RemoveConfig(errorsOnly);
  // The same question was answered with false while the config was registered. Once it is removed
  // its type filter no longer counts and the answer is true.
  EXPECT_TRUE(Log::CanDisplayLog(*errorsOnly, Severity::Warning));
}

TEST_F(LogFacadeTest, CanDisplayLogAppliesCategoryRulesToItsCaller) {
  EXPECT_FALSE(fwtest::probe::Reporter::MayWarn(*config_));
  EXPECT_TRUE(fwtest::probe::Reporter::MayErr(*config_));
  // Asked from the test body, the macro yields categories outside "fwtest.probe", and the plain
  // function form yields none, so the same config accepts a warning in both cases.
  EXPECT_TRUE(VLOG_CAN_DISPLAY_LOG(*config_, Severity::Warning));
  EXPECT_TRUE(Log::CanDisplayLog(*config_, Severity::Warning));

  Log::SetAutogenerateCategories(false);
  EXPECT_TRUE(fwtest::probe::Reporter::MayWarn(*config_));
}

// A call site remembers that its entries were turned away, and forgets it the moment the
// configuration changes (or the entry's priority differs).
TEST_F(LogFacadeTest, ACallSiteTurnedAwayByARuleSpeaksAgainOnceTheRuleLetsItThrough) {
  // Going through the same site three times covers the first refusal as well as the later ones,
  // where the remembered answer can be used.
  for (int i = 0; i < 3; ++i) fwtest::probe::Repeater::Warn(1);
  EXPECT_TRUE(CaptureOutput::Messages().empty());

  // The config has to be taken out before it is added again, because adding one that is already
  // loaded changes nothing.
  Log::RemoveConfig(config_);
  // Warnings are now in the mask but need priority 5 or more: 1 is still refused and 7 gets
  // through.
  config_->categories = {{"fwtest.probe", static_cast<int>(Severity::Warning) | static_cast<int>(Severity::Error), 5}};
  Log::AddConfig(config_);
  fwtest::probe::Repeater::Warn(1);  // below the rule's priority: refused, and remembered
  fwtest::probe::Repeater::Warn(7);
  EXPECT_EQ(CaptureOutput::Messages(), (std::vector<std::string>{"repeated warning"}));

  // Without generated categories the rule no longer applies to the caller.
  CaptureOutput::Clear();
  Log::SetAutogenerateCategories(false);
  fwtest::probe::Repeater::Warn(1);
  EXPECT_EQ(CaptureOutput::Messages(), (std::vector<std::string>{"repeated warning"}));
}

// The framework's own modules log with their caller, so a rule on their namespace decides.
struct ModuleRow {
  const char* name;
  const char* rule;  // silences warnings and errors below it
  void (*provoke)(const std::filesystem::path& root);
  // True when the one entry that provoke causes is expected in the capture output.
  bool reaches;
};

// The two starts together produce a single entry, which the table's rows expect either to arrive
// or to be silenced. The directory is not needed here.
void RegistryStartedTwice(const std::filesystem::path&) {
  Velmora::Initialization::ServiceRegistry registry;
  registry.Initialize();
  registry.Initialize();
}

void ConfigNodeWithAFault(const std::filesystem::path& root) {
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before the store reads it. The fault is a string where the type filter is a number.
  std::ofstream(root / "logger.json") << R"({"releaseBuildFilterSettings": {"typeFilter": "all"}})";
  Velmora::Config::ConfigStore::SetRoot(root);
  (void)Velmora::Config::ConfigStore::Get("logger");
  // The root is shared by the process, so it is reset before the fixture deletes the directory it
  // points to.
  Velmora::Config::ConfigStore::UseDefaultRoot();
}

class LogFacadeModuleTest : public ::testing::TestWithParam<ModuleRow> {
 protected:
  void SetUp() override {
    fwtest::RegisterCaptureOutput();
    CaptureOutput::Clear();
    config_ = std::make_shared<fwtest::TestConfig>();
    // Info is the sole bit in the mask, so warnings and errors below the rule's category are
    // refused.
    config_->categories = {{GetParam().rule, static_cast<int>(Severity::Info), 0}};
    Log::AddConfig(config_);
    autogenerate_ = Log::AutogenerateCategories();
    Log::SetAutogenerateCategories(true);
    // The process id keeps test processes running side by side out of each other's directory.
    root_ = std::filesystem::temp_directory_path() / ("fwcore_facade_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
  }
  void TearDown() override {
    Log::SetAutogenerateCategories(autogenerate_);
    Log::RemoveConfig(config_);
    std::filesystem::remove_all(root_);
  }

  std::shared_ptr<fwtest::TestConfig> config_;
  bool autogenerate_ = false;
  std::filesystem::path root_;
};

// Comparing exact counts also catches an entry reported twice, not just one that is missing.
TEST_P(LogFacadeModuleTest, ARuleOnTheModulesNamespaceDecidesOverItsEntries) {
  GetParam().provoke(root_);
  EXPECT_EQ(CaptureOutput::Messages().size(), GetParam().reaches ? 1u : 0u);
}

// A rule covers the namespaces nested in its own: "Velmora" silences the registry in
// Velmora.Initialization. A sibling does not: "Velmora.Initialization" leaves entries from
// Velmora.Config alone.
INSTANTIATE_TEST_SUITE_P(
    Modules, LogFacadeModuleTest,
    ::testing::Values(ModuleRow{"RegistrySilencedByItsNamespace", "Velmora.Initialization", RegistryStartedTwice, false},
                      ModuleRow{"RegistrySilencedByTheFramework", "Velmora", RegistryStartedTwice, false},
                      ModuleRow{"RegistryUntouchedByAnotherRule", "Game", RegistryStartedTwice, true},
                      ModuleRow{"ConfigStoreSilencedByItsNamespace", "Velmora.Config", ConfigNodeWithAFault, false},
                      ModuleRow{"ConfigStoreUntouchedByAnotherRule", "Velmora.Initialization", ConfigNodeWithAFault,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
