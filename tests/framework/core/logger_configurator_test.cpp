/*
 * Builds loggers whose single loader takes its configuration from the "logger" node of the config
 * store, and checks what becomes of good, replaced, missing and faulty nodes. Each test gets a
 * fresh directory as the store's root and writes logger.json before making the logger, because the
 * node is loaded during construction. The loader is then inspected through a raw pointer while
 * entries are followed into the capture output or the engine log. The store's root is shared by
 * the process, so TearDown resets it.
 */
#include "framework/core/logger_configurator_output_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/core/config_store.h"
#include "framework/core/log.h"
#include "framework/core/logger.h"
#include "framework/core/logger_configurator_service.h"
#include "tests/framework/core/logger_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using Velmora::Caller;
using Velmora::Config::ConfigStore;
using Velmora::FilteredLogger::CategoryConfig;
using Velmora::FilteredLogger::ILoggerOutputConfigLoader;
using Velmora::FilteredLogger::Logger;
using Velmora::FilteredLogger::LoggerConfiguratorConfigNode;
using Velmora::FilteredLogger::LoggerConfiguratorOutputLoader;
using Velmora::FilteredLogger::Severity;
using fwtest::CaptureOutput;

// Equals 4, the number the JSON nodes below use for a filter that accepts errors alone.
constexpr int kErrorsOnly = static_cast<int>(Severity::Error);

class LoggerConfiguratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made now, the process's logger reads the packaged node rather than this test's.
    (void)Velmora::Log::AutogenerateCategories();
    // The counter separates tests within one process and the process id separates processes, so no
    // test finds a logger.json left by another.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("fwcore_logger_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
    ConfigStore::SetRoot(root_);
    fwtest::RegisterCaptureOutput();
    CaptureOutput::Clear();
  }
  void TearDown() override {
    // The store leaves the directory before it is deleted, so later reads do not go to a path that
    // is gone.
    ConfigStore::UseDefaultRoot();
    std::filesystem::remove_all(root_);
  }

  // The stream is a temporary, so the text is on disk when this returns. Call it before creating
  // the logger, or the loader finds no node.
  void WriteLoggerNode(const std::string& text) { std::ofstream(root_ / "logger.json") << text; }

  // Ownership of the loader moves into the logger. The pointer handed back through the parameter
  // is valid only while that logger lives.
  static std::unique_ptr<Logger> LoggerWithNodeLoader(LoggerConfiguratorOutputLoader** loader) {
    auto owned = std::make_unique<LoggerConfiguratorOutputLoader>();
    *loader = owned.get();
    // Filled with push_back because an initializer list would have to copy its elements, and
    // unique_ptr cannot be copied.
    std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders;
    loaders.push_back(std::move(owned));
    return std::make_unique<Logger>(std::move(loaders));
  }

  std::filesystem::path root_;
};

TEST_F(LoggerConfiguratorTest, TheNodeIsTheLoggersConfigurationWithCategoriesInGroupOrder) {
  // Mask 6 contains the Error bit 4 and also admits warnings, but not Info. The two output types
  // differ so that a mix-up of release and dev settings would show.
  WriteLoggerNode(R"({
    "releaseBuildFilterSettings": {"outputType": "CaptureOutput", "typeFilter": 6,
                                   "autogenerateCategories": false},
    "devBuildFilterSettings": {"outputType": "ConsoleOutput"},
    "predefinedCategories": {"name": "Predefined", "categories": [{"category": "Velmora"}]},
    "customCategories": [{"category": "Game.Ui", "logTypeFilter": 4, "minimumPriority": 2}],
    "groupedCategories": [{"name": "Ads", "categories": [{"category": "Sdk.Ads.Banner"}]},
                          {"name": "Net", "categories": [{"category": "Net", "readOnlyCategory": true}]}]
  })");
  LoggerConfiguratorOutputLoader* loader = nullptr;
  auto logger = LoggerWithNodeLoader(&loader);

  const auto node = loader->node();
  ASSERT_NE(node, nullptr);
  // Loading again hands back the same object rather than a second copy of the node.
  EXPECT_EQ(loader->Load(), node);
  // Predefined categories come first, then custom ones, then the groups in file order. Fields
  // absent from the JSON take defaults, as the "Net" row spells out: mask 0x7FFFFFFF and minimum
  // priority 0.
  EXPECT_EQ(node->Categories(),
            (std::vector<CategoryConfig>{{"Velmora"},
                                         {"Game.Ui", kErrorsOnly, 2},
                                         {"Sdk.Ads.Banner"},
                                         {"Net", 0x7FFFFFFF, 0, true}}));
  EXPECT_EQ(node->TypeFilter(), 6);
  EXPECT_EQ(node->OutputProviderType(), "CaptureOutput");
  EXPECT_EQ(node->devBuildFilterSettings.outputType, "ConsoleOutput");
  EXPECT_FALSE(logger->AutogenerateCategories());

  const auto configurations = logger->OutputConfigurations();
  ASSERT_EQ(configurations.size(), 1u);  // the node disables the built-in output
  EXPECT_EQ(configurations[0]->config, node);
  logger->Log("info", 0, Severity::Info);
  logger->Log("warning", 0, Severity::Warning);
  EXPECT_EQ(CaptureOutput::Messages(), std::vector<std::string>{"warning"});
}

TEST_F(LoggerConfiguratorTest, AnExternalUpdateReappliesTheCategoriesWithoutDuplicatingTheConfig) {
  WriteLoggerNode(R"({"releaseBuildFilterSettings": {"outputType": "CaptureOutput"},
                      "customCategories": [{"category": "Game.Ui", "logTypeFilter": 0}]})");
  LoggerConfiguratorOutputLoader* loader = nullptr;
  auto logger = LoggerWithNodeLoader(&loader);
  const auto node = loader->node();
  ASSERT_NE(node, nullptr);
  // A caller is given as a function signature, and its categories are the dotted prefixes of that
  // name, such as "Game.Ui" and "Game.Ui.Panel". A rule on either one therefore reaches this
  // entry.
  const Caller panel{"void Game::Ui::Panel::Show()"};
  const Caller store{"void Game::Store::Buy()"};
  logger->Log("panel before", 0, Severity::Info, nullptr, panel);
  logger->Log("store before", 0, Severity::Info, nullptr, store);

  // Replaces the node while the logger is running. No reload is requested afterwards, so the
  // update has to reach the logger through the store and the loader.
  ConfigStore::Replace("logger", nlohmann::json::parse(R"({
      "releaseBuildFilterSettings": {"outputType": "CaptureOutput"},
      "customCategories": [{"category": "Game.Store", "logTypeFilter": 0},
                           {"category": "Game.Ui.Panel", "logTypeFilter": 4}]})"));

  const auto configurations = logger->OutputConfigurations();
  ASSERT_EQ(configurations.size(), 1u);
  // The node object stays the same and its contents change, so comparing pointers alone would not
  // reveal the update.
  EXPECT_EQ(configurations[0]->config, node);
  // The three-part category is sorted ahead of the two-part one although the JSON lists it second,
  // since more specific rules are tried first.
  EXPECT_EQ(configurations[0]->sortedCategories,
            (std::vector<CategoryConfig>{{"Game.Ui.Panel", kErrorsOnly, 0}, {"Game.Store", 0, 0}}));
  // Mask 4 on the panel refuses this Info and passes the error after it. Mask 0 on the store
  // refuses the last entry, although "store before" got through under the old rules.
  logger->Log("panel after", 0, Severity::Info, nullptr, panel);
  logger->Log("panel error after", 0, Severity::Error, nullptr, panel);
  logger->Log("store after", 0, Severity::Info, nullptr, store);
  EXPECT_EQ(CaptureOutput::Messages(),
            (std::vector<std::string>{"store before", "panel error after"}));
}

TEST_F(LoggerConfiguratorTest, WithoutANodeTheLoaderGivesNothingAndTheBuiltInOutputStays) {
  LoggerConfiguratorOutputLoader* loader = nullptr;
  auto logger = LoggerWithNodeLoader(&loader);

  EXPECT_EQ(loader->node(), nullptr);
  // A loader without a node answers false and the logger adopts that answer, whereas a logger with
  // no loaders at all starts with generation on.
  EXPECT_FALSE(loader->AutogenerateCategories());
  EXPECT_FALSE(logger->AutogenerateCategories());
  ASSERT_EQ(logger->OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger->OutputConfigurations()[0]->config, logger->builtInConfig());
}

TEST_F(LoggerConfiguratorTest, TheServiceExposesTheNodeAndInitializesAtOnce) {
  WriteLoggerNode(R"({"customCategories": []})");
  Velmora::FilteredLogger::LoggerConfiguratorService service;
  EXPECT_FALSE(service.IsInitialized());

  // Initialization finishes within this call, so the state can be checked without waiting.
  service.Initialize();

  EXPECT_TRUE(service.IsInitialized());
  // The service returns the store's own shared node, so both pointers are equal. The next check
  // rules out two nulls passing as a match.
  EXPECT_EQ(service.LoggerOutputConfig(), ConfigStore::Get<LoggerConfiguratorConfigNode>());
  EXPECT_NE(service.LoggerOutputConfig(), nullptr);
}

TEST_F(LoggerConfiguratorTest, ANumberBeyondADoubleInTheNodeLeavesTheBuiltInOutputInsteadOfStoppingTheLogger) {
  // A double ends near 1.8e308, so 1e400 cannot be represented. This one number makes the whole
  // node unusable, including its valid output type.
  WriteLoggerNode(R"({"releaseBuildFilterSettings": {"outputType": "CaptureOutput", "typeFilter": 1e400}})");
  // Started before the logger is made, because the error is reported during construction.
  testsupport::LogCapture log;
  LoggerConfiguratorOutputLoader* loader = nullptr;
  // Declared outside the assertion macro, whose statement runs in a scope of its own, so the
  // logger is still there for the checks below.
  std::unique_ptr<Logger> logger;

  ASSERT_NO_THROW(logger = LoggerWithNodeLoader(&loader));

  EXPECT_EQ(loader->node(), nullptr);
  ASSERT_EQ(logger->OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger->OutputConfigurations()[0]->config, logger->builtInConfig());
  const auto errors = log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("logger.json is not valid JSON"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("at 'releaseBuildFilterSettings.typeFilter'"), std::string::npos) << errors[0];
}

TEST_F(LoggerConfiguratorTest, AMisspeltOutputWritesToTheEngineLogWithOneWarningTheFiltersCannotHide) {
  WriteLoggerNode(R"({"releaseBuildFilterSettings": {"outputType": "EngineOuptut", "typeFilter": 4}})");
  testsupport::LogCapture log;
  LoggerConfiguratorOutputLoader* loader = nullptr;
  auto logger = LoggerWithNodeLoader(&loader);

  // Mask 4 refuses this warning, so the one warning found later must be the report about the
  // output name, which the same filter did not hold back.
  logger->Log("dropped by the type filter", 0, Severity::Warning);
  logger->Log("framework error", 0, Severity::Error);

  // An unknown output name does not discard the node: its type filter stays in force on the
  // substitute output.
  ASSERT_NE(loader->node(), nullptr);
  const auto warnings = log.Messages(engine::LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'EngineOuptut' is not a registered ILoggerOutput"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("writes to 'EngineOutput' instead"), std::string::npos) << warnings[0];
  EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{"framework error"});
}

}  // namespace
