/*
 * Checks how a holder creates its logger on demand from a factory, covering failed attempts and
 * calls that come back into the holder while the factory runs. The factory is first needed at Get,
 * and a failed attempt yields null without preventing a later one.
 */
#include "framework/core/logger_holder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/i_logger_output_config_loader.h"
#include "tests/support/log_capture.h"

namespace {

using Velmora::FilteredLogger::ILoggerOutputConfigLoader;
using Velmora::FilteredLogger::Logger;
using Velmora::FilteredLogger::LoggerHolder;

// An empty loader list keeps the config store out of these tests.
std::unique_ptr<Logger> PlainLogger() {
  return std::make_unique<Logger>(std::vector<std::unique_ptr<ILoggerOutputConfigLoader>>{});
}

TEST(LoggerHolderTest, AFailedCreationIsReportedOnceAndTriedAgainUntilTheLoggerCanBeMade) {
  testsupport::LogCapture log;
  int attempts = 0;
  LoggerHolder holder([&]() -> std::unique_ptr<Logger> {
    // Attempts 1 and 2 throw and the third succeeds. The fourth Get reuses that logger, so the
    // count ends at 3.
    if (++attempts <= 2) throw std::runtime_error("number overflow in the logger node");
    return PlainLogger();
  });

  EXPECT_EQ(holder.Get(), nullptr);
  EXPECT_EQ(holder.Get(), nullptr);
  EXPECT_FALSE(holder.IsCreated());
  const auto errors = log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("could not be created (number overflow in the logger node)"), std::string::npos)
      << errors[0];

  Logger* logger = holder.Get();
  ASSERT_NE(logger, nullptr);
  EXPECT_TRUE(holder.IsCreated());
  EXPECT_EQ(holder.Get(), logger);
  EXPECT_EQ(attempts, 3);
}

TEST(LoggerHolderTest, TheCreatingThreadGetsNoLoggerWhileTheConstructorRunsAndOneAfterwards) {
  LoggerHolder* self = nullptr;
  // A non-null marker that is never dereferenced: finding null later proves the nested call ran
  // and returned null.
  Logger* seenDuringCreation = reinterpret_cast<Logger*>(1);
  LoggerHolder holder([&] {
    seenDuringCreation = self->Get();
    return PlainLogger();
  });
  // Must be set before the first Get, since the factory calls through it.
  self = &holder;

  Logger* logger = holder.Get();

  EXPECT_EQ(seenDuringCreation, nullptr);
  EXPECT_NE(logger, nullptr);
}

TEST(LoggerHolderTest, AFailureDuringCreationLeavesTheCreatingThreadFreeToTryAgain) {
  LoggerHolder* self = nullptr;
  int attempts = 0;
  bool nestedAnswered = false;
  LoggerHolder holder([&]() -> std::unique_ptr<Logger> {
    if (++attempts == 1) {
      nestedAnswered = self->Get() == nullptr;
      throw std::runtime_error("first attempt");
    }
    return PlainLogger();
  });
  self = &holder;
  testsupport::LogCapture log;

  // The exception has to clear the in-progress state, or the next Get would also return null.
  EXPECT_EQ(holder.Get(), nullptr);
  EXPECT_NE(holder.Get(), nullptr);
  EXPECT_TRUE(nestedAnswered);
  EXPECT_EQ(attempts, 2);
}

}  // namespace
