/*
 * Checks named timers through the text they log, since that is where the measured time can be
 * read. Keys are strings, and a repeated start or end is reported and otherwise ignored. Times get
 * a lower bound alone, because a sleep can overrun on a busy machine.
 */
#include "framework/core/performance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "tests/support/log_capture.h"

namespace {

using engine::LogType;
using Velmora::Diagnostics::Performance;

TEST(PerformanceTest, EndingATimerReportsSecondsAndSixtiethsAndTheSecondEndIsIgnored) {
  testsupport::LogCapture log;
  Performance::StartExecution("catalogue load");
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Performance::EndExecution("catalogue load");
  Performance::EndExecution("catalogue load");

  const auto messages = log.Messages(LogType::Log);
  ASSERT_EQ(messages.size(), 2u);
  std::smatch match;
  const std::regex ended(R"(Execution of catalogue load ended\. Measured time: ([0-9.eE+-]+)\. Approx: ([0-9.eE+-]+) 60FPS frames)");
  ASSERT_TRUE(std::regex_match(messages[0], match, ended)) << messages[0];
  const double seconds = std::stod(match[1]);
  EXPECT_GE(seconds, 0.005);
  // The divisor has to be this float: a double 1/60 differs by about 5e-8 in relative terms,
  // beyond the 1e-9 allowed here. For example, 0.005 seconds comes to roughly 0.3 frames.
  EXPECT_NEAR(std::stod(match[2]), seconds / 0.016666668f, 1e-9 * seconds / 0.016666668f);
  EXPECT_EQ(messages[1], "The key catalogue load already not being currently measured. ignoring");
}

TEST(PerformanceTest, StartingAMeasuredKeyAgainKeepsTheFirstStart) {
  testsupport::LogCapture log;
  Performance::StartExecution("login");
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Performance::StartExecution("login");
  Performance::EndExecution("login");

  const auto messages = log.Messages(LogType::Log);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "The key login already is measured. ignoring");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(messages[1], match, std::regex(R"(Measured time: ([0-9.eE+-]+)\.)")));
  // The second start came after the sleep, so a timer restarted by it would report far less than
  // 0.005.
  EXPECT_GE(std::stod(match[1]), 0.005);
}

}  // namespace
