/*
 * Checks that CrashReporter writes reports to its file in the data folder only while collection is
 * enabled, by making calls and reading the file back line by line.
 */
#include "plugins/crashlytics/crash_reporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace plugins {
namespace {

class CrashReporterTest : public ::testing::Test {
 protected:
  // A file that does not exist gives an empty list, not an error.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream file(world.dataDirectory() / CrashReporter::kFileName);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  testsupport::TestWorld world{{.dataDirectory = true}};
  CrashReporter reporter;
};

TEST_F(CrashReporterTest, NothingIsWrittenWhileCollectionIsDisabled) {
  // A new reporter starts with collection disabled, and its calls do not even create the file.
  reporter.log("before consent");
  reporter.setUserId("u1");
  EXPECT_FALSE(std::filesystem::exists(world.dataDirectory() / CrashReporter::kFileName));
}

TEST_F(CrashReporterTest, EachReportIsOneJsonLineOnceCollectionIsEnabled) {
  reporter.setCrashlyticsCollectionEnabled(true);
  reporter.setCustomKey("level", "3", "int");
  reporter.log("stage \"cleared\"");
  reporter.setUserId("u1");
  reporter.recordException("std::runtime_error", "boom");
  reporter.setCrashlyticsCollectionEnabled(false);
  reporter.log("after");
  // The exact comparison also fails if "after", logged once collection is off again, were added.
  // Quotes inside a message stay escaped, so each report remains one valid line.
  EXPECT_EQ(Lines(), (std::vector<std::string>{R"({"key":"level","value":"3","kind":"int"})",
                                               R"({"log":"stage \"cleared\""})", R"({"user_id":"u1"})",
                                               R"({"exception":"std::runtime_error","message":"boom"})"}));
}

}  // namespace
}  // namespace plugins
