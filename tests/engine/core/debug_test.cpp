#include <gtest/gtest.h>

#include <thread>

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
  token = Debug::AddSink([&](const LogEntry&) {
    ++calls;
    Debug::RemoveSink(token);
  });
  testsupport::LogCapture capture;
  std::thread worker([] { Debug::Log("from a worker"); });
  worker.join();
  Debug::Log("second");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(capture.Contains(LogType::Log, "from a worker"));
  EXPECT_TRUE(capture.Contains(LogType::Log, "second"));
}
