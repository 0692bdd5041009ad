/*
 * Exercises the static Debug log end to end: a line goes to the registered sinks as a LogEntry
 * and, when switched on, to stderr as text. Sinks and the stderr switch are shared by the whole
 * process, so tests undo what they change. The lambda sinks hold references to locals and must be
 * gone before their test returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "tests/support/test_world.h"

using namespace engine;

TEST(DebugTest, SinksReceiveTheExactTextSeverityAndContextName) {
  testsupport::TestWorld world;
  GameObject& context = world.scene().CreateObject("GameManager");
  Debug::LogWarning("현재 스텝과 같은 스텝으로 이동하려는 시도", &context);
  Debug::LogError("plain");
  Debug::Log("info");
  const auto& entries = world.log().entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].type, LogType::Warning);
  EXPECT_EQ(entries[0].message, "현재 스텝과 같은 스텝으로 이동하려는 시도");
  EXPECT_EQ(entries[0].contextName, "GameManager");
  EXPECT_EQ(entries[1].type, LogType::Error);
  EXPECT_EQ(entries[1].contextName, "");
  EXPECT_EQ(entries[2].type, LogType::Log);
}

TEST(DebugTest, ASinkMayRemoveItselfAndLoggingFromAnotherThreadReachesSinks) {
  int calls = 0;
  int token = 0;
  // The sink captures token by reference because AddSink returns the value only after the lambda
  // exists. It is read at the first call, which removes the sink, so "second" no longer counts.
  token = Debug::AddSink([&](const LogEntry&) {
    ++calls;
    Debug::RemoveSink(token);
  });
  testsupport::LogCapture capture;
  std::thread worker([] { Debug::Log("from a worker"); });
  // Joining first orders the worker's write to calls before the reads below.
  worker.join();
  Debug::Log("second");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(capture.Contains(LogType::Log, "from a worker"));
  EXPECT_TRUE(capture.Contains(LogType::Log, "second"));
}

TEST(DebugTest, StderrGetsEachLineWholeWithItsSeverityAndContextHoweverLong) {
  testsupport::TestWorld world;
  GameObject& context = world.scene().CreateObject("AdManager");
  const std::string longText(3000, 'x');  // past any fixed line buffer
  const bool wasEnabled = Debug::StderrEnabled();
  Debug::SetStderrEnabled(true);
  ::testing::internal::CaptureStderr();
  Debug::LogWarning("기본값 쓰자~ : RV_RESET_INT_QUEUE", &context);
  Debug::Log(longText);
  const std::string written = ::testing::internal::GetCapturedStderr();
  Debug::SetStderrEnabled(wasEnabled);
  // A line without a context ends right after its text, with no empty parentheses.
  EXPECT_EQ(written, "Warning: 기본값 쓰자~ : RV_RESET_INT_QUEUE (AdManager)\nLog: " + longText + "\n");
}

TEST(DebugTest, ASinkAddedWhileALineIsWrittenHearsTheNextLineOnly) {
  testsupport::LogCapture capture;
  std::vector<std::string> late;
  int adder = 0;
  int added = 0;
  // One-shot sink: on "first" it swaps itself for another that must miss the line in progress,
  // leaving only "second" in late.
  adder = Debug::AddSink([&](const LogEntry&) {
    Debug::RemoveSink(adder);
    added = Debug::AddSink([&](const LogEntry& entry) { late.push_back(entry.message); });
  });
  Debug::Log("first");
  Debug::Log("second");
  Debug::RemoveSink(added);
  EXPECT_EQ(late, std::vector<std::string>{"second"});
}
