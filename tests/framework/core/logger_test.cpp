/*
 * Exercises the logger itself: how filters and categories decide, how configurations are added,
 * replaced and removed, and when messages are built. Each test creates its own logger without
 * loaders, or with a loader it can steer, and adds configs whose entries go to a shared capture
 * output or to the engine log. Results are judged by what arrives there and by the configurations
 * the logger lists. The last test changes configurations while several threads are logging.
 */
#include "framework/core/logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/logger_output_initializer.h"
#include "tests/framework/core/logger_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using Velmora::Caller;
using Velmora::FilteredLogger::CategoryConfig;
using Velmora::FilteredLogger::ILoggerOutputConfigLoader;
using Velmora::FilteredLogger::Logger;
using Velmora::FilteredLogger::Severity;
using fwtest::CaptureOutput;
using fwtest::TestConfig;

constexpr int kErrorsOnly = static_cast<int>(Severity::Error);
constexpr int kWarningsAndErrors = static_cast<int>(Severity::Warning) | kErrorsOnly;
constexpr int kAll = Velmora::FilteredLogger::kAcceptAllTypeFilter;

// With no loaders the logger starts out with its built-in configuration alone and category
// generation switched on.
std::unique_ptr<Logger> MakeLogger() {
  return std::make_unique<Logger>(std::vector<std::unique_ptr<ILoggerOutputConfigLoader>>{});
}

// The config writes to the capture output and displaces the built-in output unless a test clears
// disableBuiltInOutput. Without arguments it accepts all severities and has no category rules.
std::shared_ptr<TestConfig> MakeConfig(std::vector<CategoryConfig> categories = {},
                                       int typeFilter = Velmora::FilteredLogger::kAcceptAllTypeFilter) {
  auto config = std::make_shared<TestConfig>();
  config->categories = std::move(categories);
  config->typeFilter = typeFilter;
  return config;
}

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fwtest::RegisterCaptureOutput();
    CaptureOutput::Clear();
  }
};

// One entry and the verdict expected for it. The category rules are the same for all rows and
// stand in the test body, so read a row together with them.
struct FilterRow {
  const char* name;
  int typeFilter;
  const char* signature;  // null: the entry has no caller
  Severity severity;
  std::uint32_t priority;
  bool autogenerate;
  bool accepted;
};

class LoggerFilterTest : public LoggerTest, public ::testing::WithParamInterface<FilterRow> {};

// The type filter is checked first, then the most specific matching rule decides alone. A refusal
// by that rule is final, even where a broader rule would accept the entry.
TEST_P(LoggerFilterTest, DecidesByTypeFilterThenMostSpecificCategory) {
  const FilterRow& row = GetParam();
  auto logger = MakeLogger();
  logger->SetAutogenerateCategories(row.autogenerate);
  // The broad rule is listed last on purpose: specificity, not list order, decides.
  logger->AddConfig(MakeConfig({{"A.B.C", Velmora::FilteredLogger::kAcceptAllTypeFilter, 5},
                                {"Game.Ui.Panel.Show", 0, 0},
                                {"A.B", kErrorsOnly, 0}},
                               row.typeFilter));

  // A null signature stands for an entry without a caller, so no categories are derived and the
  // rules cannot match.
  logger->Log("entry", row.priority, row.severity, nullptr, Caller{row.signature});

  EXPECT_EQ(CaptureOutput::Messages().size(), row.accepted ? 1u : 0u);
}

// "A::B::D::M" matches only "A.B", which takes errors, so Info is refused. "A::B::C::M" matches
// "A.B.C" first: Info at priority 5 meets the minimum of 5, while an error at priority 4 fails
// although "A.B" would accept it. "Game.Ui.Panel.Show" shows that a rule may name a single method,
// and its mask 0 refuses even errors.
INSTANTIATE_TEST_SUITE_P(
    Rules, LoggerFilterTest,
    ::testing::Values(
        FilterRow{"BroadRuleRejectsInfo", kAll, "void A::B::D::M()", Severity::Info, 0, true, false},
        FilterRow{"BroadRulePassesError", kAll, "void A::B::D::M()", Severity::Error, 0, true, true},
        FilterRow{"SpecificRuleWinsOverBroad", kAll, "void A::B::C::M()", Severity::Info, 5, true,
                  true},
        FilterRow{"SpecificRuleNeedsItsPriority", kAll, "void A::B::C::M()", Severity::Error, 4,
                  true, false},
        FilterRow{"WholeMethodRule", kAll, "void Game::Ui::Panel::Show(int)", Severity::Error, 9,
                  true, false},
        FilterRow{"UnmatchedPassesBySeverity", kAll, "void Q::R::M()", Severity::Info, 0, true, true},
        FilterRow{"UnmatchedStillMeetsTypeFilter", kWarningsAndErrors, "void Q::R::M()",
                  Severity::Info, 0, true, false},
        FilterRow{"TypeFilterRejectsBeforeCategories", kErrorsOnly, "void A::B::C::M()",
                  Severity::Warning, 9, true, false},
        FilterRow{"NoCallerMeansNoCategories", kAll, nullptr, Severity::Info, 0, true, true},
        FilterRow{"CategoriesOffIgnoresRules", kAll, "void A::B::D::M()", Severity::Info, 0, false,
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoggerTest, WithoutConfigurationsEverySeverityAndPriorityReachesTheEngineLog) {
  testsupport::LogCapture log;
  auto logger = MakeLogger();

  logger->Log("info", 0, Severity::Info);
  // This priority is above the largest signed 32-bit value, 2147483647, but fits in an unsigned
  // one, so a signed conversion on the way would turn it negative.
  logger->Log("warning", 4000000000u, Severity::Warning);
  logger->Log("error", 17, Severity::Error);
  // Severity::None must leave no trace: none of the three lists below contains this entry.
  logger->Log("none", 0, Severity::None);

  EXPECT_EQ(log.Messages(engine::LogType::Log), std::vector<std::string>{"info"});
  EXPECT_EQ(log.Messages(engine::LogType::Warning), std::vector<std::string>{"warning"});
  EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{"error"});
  EXPECT_TRUE(logger->AutogenerateCategories());
}

// The built-in configuration is absent as long as at least one registered config disables it, so
// removing the first of two such configs must not bring it back.
TEST_F(LoggerTest, DisablingConfigurationsReplaceTheBuiltInOneUntilTheLastIsRemoved) {
  testsupport::LogCapture log;
  auto logger = MakeLogger();
  auto first = MakeConfig();
  auto second = MakeConfig();
  auto keepsBuiltIn = MakeConfig();
  keepsBuiltIn->disableBuiltInOutput = false;

  logger->AddConfig(keepsBuiltIn);
  logger->AddConfig(first);
  logger->AddConfig(second);
  // Three and not four, because the built-in configuration has been displaced.
  ASSERT_EQ(logger->OutputConfigurations().size(), 3u);
  // The default is the earliest config that disables the built-in output. keepsBuiltIn was added
  // before it but is passed over.
  EXPECT_EQ(logger->DefaultOutputConfiguration()->config, first);
  logger->Log("while disabled", 0, Severity::Info);
  EXPECT_TRUE(log.Messages(engine::LogType::Log).empty());

  logger->RemoveConfig(first);
  EXPECT_EQ(logger->DefaultOutputConfiguration()->config, second);
  EXPECT_EQ(logger->OutputConfigurations().size(), 2u);

  logger->RemoveConfig(second);
  const auto configurations = logger->OutputConfigurations();
  ASSERT_EQ(configurations.size(), 2u);
  // Back at the end of the list, behind keepsBuiltIn, and once more the default.
  EXPECT_EQ(configurations.back()->config, logger->builtInConfig());
  EXPECT_EQ(logger->DefaultOutputConfiguration()->config, logger->builtInConfig());
  logger->Log("restored", 0, Severity::Info);
  EXPECT_EQ(log.Messages(engine::LogType::Log), std::vector<std::string>{"restored"});

  // Removing a config that is no longer registered changes nothing.
  logger->RemoveConfig(second);
  EXPECT_EQ(logger->OutputConfigurations().size(), 2u);
}

TEST_F(LoggerTest, ConfigurationsNamingTheSameOutputClassShareOneInstance) {
  auto logger = MakeLogger();
  auto first = MakeConfig();
  auto second = MakeConfig();
  auto engineToo = MakeConfig();
  engineToo->outputProviderType = "EngineOutput";
  // Left off so that the two capture configs are what displaces the built-in configuration. The
  // list is then engineToo at index 0 and the capture configs at 1 and 2.
  engineToo->disableBuiltInOutput = false;
  logger->AddConfig(engineToo);
  logger->AddConfig(first);
  logger->AddConfig(second);
  logger->AddConfig(engineToo);  // already loaded: no change
  CaptureOutput::Clear();

  const auto configurations = logger->OutputConfigurations();
  ASSERT_EQ(configurations.size(), 3u);
  // Outputs are shared by class name: two configs naming the capture output get one object, and
  // the engine output is a different one.
  EXPECT_EQ(configurations[1]->output, configurations[2]->output);
  EXPECT_NE(configurations[0]->output, configurations[1]->output);

  logger->Log("twice", 0, Severity::Warning);
  const auto entries = CaptureOutput::Entries();
  // Sharing an output does not merge deliveries. Both configurations accept the entry, so the one
  // object receives it twice.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].output, entries[1].output);
}

TEST_F(LoggerTest, AddingAConfigTwiceWarnsAndKeepsOneConfiguration) {
  testsupport::LogCapture log;
  auto logger = MakeLogger();
  auto config = MakeConfig();
  // Keeps the built-in configuration in place, so the expected count is 2: the built-in one and
  // this config once.
  config->disableBuiltInOutput = false;
  logger->AddConfig(config);
  logger->AddConfig(config);

  EXPECT_EQ(logger->OutputConfigurations().size(), 2u);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "You are trying to load already loaded config."), 1);
}

TEST_F(LoggerTest, DuplicateCategoriesAreWarnedAboutAndTheFirstIsKept) {
  testsupport::LogCapture log;
  auto logger = MakeLogger();
  // "A" appears three times and "C.D" twice, with different minimum priorities, so the surviving
  // values show which occurrence was kept.
  auto config = MakeConfig({{"A", kErrorsOnly, 1},
                            {"A.B", kErrorsOnly, 0},
                            {"A", kWarningsAndErrors, 2},
                            {"C.D", kErrorsOnly, 0},
                            {"C.D", kErrorsOnly, 3},
                            {"A", kErrorsOnly, 9}});
  logger->AddConfig(config);

  // One warning covers all duplicates and names a category once however often it recurs. The
  // deeper "C.D" comes before "A", although "A" is listed first in the config.
  EXPECT_EQ(log.Messages(engine::LogType::Warning),
            std::vector<std::string>{
                "Output config 'fwtest::TestConfig' contains duplicate categories:\nC.D\nA\n"
                "First found category will be used and duplicates will be removed. "
                "Remove duplicates from config to get rid of this warning."});
  const auto configuration = logger->OutputConfigurations().back();
  // Minimum priority 1 for "A" and 0 for "C.D" belong to their first occurrences. Two-part
  // categories are placed ahead of the one-part "A" so that specific rules are tried first.
  EXPECT_EQ(configuration->sortedCategories,
            (std::vector<CategoryConfig>{{"A.B", kErrorsOnly, 0},
                                         {"C.D", kErrorsOnly, 0},
                                         {"A", kErrorsOnly, 1}}));
}

TEST_F(LoggerTest, AnUnknownOutputClassFallsBackToTheBuiltInOutputWithOneWarning) {
  testsupport::LogCapture log;
  auto logger = MakeLogger();
  // The filter and the "Quiet" rule are there to show that the fallback swaps the output but keeps
  // the config's own rules.
  auto config = MakeConfig({{"Quiet", 0, 0}}, kErrorsOnly);
  config->outputProviderType = "NoSuchOutput";
  logger->AddConfig(config);

  const auto configurations = logger->OutputConfigurations();
  // The config still displaces the built-in configuration, although its entries now go to the
  // engine log as well. Otherwise "kept" would arrive there twice.
  ASSERT_EQ(configurations.size(), 1u);
  EXPECT_NE(configurations[0]->output, nullptr);
  EXPECT_EQ(configurations[0]->outputProviderType, "EngineOutput");
  EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), 1u);
  logger->Log("kept", 0, Severity::Error);
  // Error passes the type filter, so it is the mask 0 on "Quiet" that refuses this entry.
  logger->Log("filtered", 0, Severity::Error, nullptr, Caller{"void Quiet::M()"});
  EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{"kept"});

  // A second configuration naming the engine's output shares the fallback's instance.
  auto engineToo = MakeConfig();
  engineToo->outputProviderType = "EngineOutput";
  engineToo->disableBuiltInOutput = false;
  logger->AddConfig(engineToo);
  EXPECT_EQ(logger->OutputConfigurations().back()->output, configurations[0]->output);
}

// Counts its conversions to text through a pointer, so copies made while it is passed around add
// to the same total.
struct CountingValue {
  int* formatted;
  std::string ToString() const {
    ++*formatted;
    return "value";
  }
};

TEST_F(LoggerTest, MessagesAreBuiltOncePerAcceptingOutputAndNeverWhenNoneAccepts) {
  auto logger = MakeLogger();
  // This config refuses whatever is not an error, and the next refuses whatever comes from
  // "Quiet". Choosing severity and caller thus selects whether neither, one or both accept.
  logger->AddConfig(MakeConfig({}, kErrorsOnly));
  logger->AddConfig(MakeConfig({{"Quiet", 0, 0}}));

  int built = 0;
  int formatted = 0;
  const auto builder = [&] {
    ++built;
    return std::string("built");
  };
  const CountingValue value{&formatted};
  Velmora::FilteredLogger::MessageArgs args;
  args.format = "{0}!";
  args.arg1.emplace(value);
  // The arguments are assembled by hand, so the count has to match the slots filled: one here.
  args.argsCount = 1;

  // The first config refuses this by severity and the second by category. The formatted Info entry
  // that follows meets the same two refusals, so neither message may be built.
  logger->Log(builder, 0, Severity::Warning, nullptr, Caller{"void Quiet::M()"});
  logger->LogFormat(args, 0, Severity::Info, nullptr, Caller{"void Quiet::M()"});
  EXPECT_EQ(built, 0);
  EXPECT_EQ(formatted, 0);
  EXPECT_TRUE(CaptureOutput::Entries().empty());

  // Without a caller the "Quiet" rule cannot match, so both configs accept the error and the
  // builder runs twice, once for each.
  logger->Log(builder, 0, Severity::Error);
  // Coming from "Quiet", this error passes the first config alone, so the value is formatted once.
  logger->LogFormat(args, 0, Severity::Error, nullptr, Caller{"void Quiet::M()"});
  EXPECT_EQ(built, 2);
  EXPECT_EQ(formatted, 1);
  EXPECT_EQ(CaptureOutput::Messages(), (std::vector<std::string>{"built", "built", "value!"}));
}

TEST_F(LoggerTest, CanDisplayLogAsksTheDefaultOrTheNamedConfiguration) {
  auto logger = MakeLogger();
  auto errorsOnly = MakeConfig({{"A.B", 0, 0}}, kErrorsOnly);
  // Mask 0 would refuse everything if this config were registered. Since it is not, the logger
  // ignores its filter and answers true.
  auto unregistered = MakeConfig({}, 0);
  logger->AddConfig(errorsOnly);

  // No config is named, so the default one answers, here errorsOnly, because it disables the
  // built-in output.
  EXPECT_FALSE(logger->CanDisplayLog(0, Severity::Warning));
  EXPECT_TRUE(logger->CanDisplayLog(0, Severity::Error));
  // The categories are handed over directly instead of being derived from a caller. "A" has no
  // rule, but "A.B" has mask 0 and refuses even an error.
  const std::vector<std::string> categories{"A", "A.B"};
  EXPECT_FALSE(logger->CanDisplayLog(*errorsOnly, 0, Severity::Error, categories));
  EXPECT_TRUE(logger->CanDisplayLog(*unregistered, 0, Severity::Info));
}

TEST_F(LoggerTest, EntriesCarryTheirPriorityAndContext) {
  auto logger = MakeLogger();
  logger->AddConfig(MakeConfig());
  engine::Object context;

  logger->Log("with context", 7, Severity::Warning, &context);
  logger->Log("without", 3, Severity::Info);

  const auto entries = CaptureOutput::Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].priority, 7u);
  EXPECT_EQ(entries[0].severity, Severity::Warning);
  // The context is carried as a pointer to the caller's object, so the address itself is compared.
  EXPECT_EQ(entries[0].context, &context);
  EXPECT_EQ(entries[1].priority, 3u);
  EXPECT_EQ(entries[1].context, nullptr);
}

// A loader whose configuration a test swaps through the change event.
class SwappingLoader final : public ILoggerOutputConfigLoader {
 public:
  explicit SwappingLoader(std::shared_ptr<TestConfig> config, bool autogenerate)
      : config_(std::move(config)), autogenerate_(autogenerate) {}
  ConfigPtr Load() override { return config_; }
  bool AutogenerateCategories() const override { return autogenerate_; }
  // The loader's own state is updated before the event is raised, so a listener that calls Load or
  // AutogenerateCategories from its handler gets the new values. The event takes the new config
  // first and the old one second, and the local keeps the old one alive during the call.
  void Swap(std::shared_ptr<TestConfig> next, bool autogenerate) {
    auto old = config_;
    config_ = std::move(next);
    autogenerate_ = autogenerate;
    LoggerOutputConfigChangedFrom.Invoke(config_, old);
  }

 private:
  std::shared_ptr<TestConfig> config_;
  bool autogenerate_;
};

TEST_F(LoggerTest, LoadersConfigureTheLoggerAndTheirChangesReplaceTheirConfig) {
  auto first = MakeConfig();
  auto loader = std::make_unique<SwappingLoader>(first, false);
  // The logger is about to take ownership, so this view must not be used after the logger is gone.
  SwappingLoader* loaderView = loader.get();
  std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders;
  loaders.push_back(std::move(loader));
  Logger logger(std::move(loaders));

  ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger.OutputConfigurations()[0]->config, first);
  EXPECT_FALSE(logger.AutogenerateCategories());
  EXPECT_FALSE(logger.IsConstructing());

  auto second = MakeConfig();
  // The new config takes the old one's place instead of joining it, and the new generation setting
  // is adopted in the same step.
  loaderView->Swap(second, true);
  ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger.OutputConfigurations()[0]->config, second);
  EXPECT_TRUE(logger.AutogenerateCategories());

  // A null replacement amounts to a removal: the old config goes, nothing is added, and the
  // built-in configuration returns.
  loaderView->Swap(nullptr, false);
  ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger.OutputConfigurations()[0]->config, logger.builtInConfig());
}

TEST_F(LoggerTest, LoggingFromFourThreadsWhileConfigurationsChangeLosesNothing) {
  auto logger = MakeLogger();
  auto config = MakeConfig();
  logger->AddConfig(config);
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  std::atomic<bool> stop{false};

  // Configurations that accept nothing come and go meanwhile; the capture config stays.
  std::thread churn([&] {
    // Mask 0 means this config contributes no entries of its own, so the churn cannot add to the
    // total that is checked at the end.
    auto silent = MakeConfig({}, 0);
    silent->disableBuiltInOutput = false;
    while (!stop.load()) {
      logger->AddConfig(silent);
      logger->RemoveConfig(silent);
    }
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is copied because the loop changes t while the threads run. The remaining
    // captures are references to objects that outlive the joins.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        logger->Log([&] { return std::to_string(t) + ":" + std::to_string(i); }, 0,
                    Severity::Info, nullptr, Caller{"void Worker::Run()"});
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Set after the workers have been joined, so configurations can keep changing for as long as
  // anything is being logged.
  stop = true;
  churn.join();

  const auto messages = CaptureOutput::Messages();
  // 4 threads with 2000 entries each make 8000. A larger number would mean that an entry was
  // delivered twice during a change.
  ASSERT_EQ(messages.size(), static_cast<std::size_t>(kThreads * kPerThread));
  std::vector<int> perThread(kThreads, 0);
  // The first character is the thread number, as in "3:1999". This works while thread numbers have
  // a single digit, so kThreads must not exceed 10.
  for (const auto& message : messages) ++perThread.at(static_cast<std::size_t>(message[0] - '0'));
  EXPECT_EQ(perThread, std::vector<int>(kThreads, kPerThread));
}

}  // namespace
