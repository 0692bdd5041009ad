#pragma once
// A fixture for flows that run as designed: the game is made on demand with the test's
// options, and a test fails when an error was logged anywhere on the way unless it said it
// expects errors.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/game/support/game_test_world.h"

namespace gametest {

class GameFlowTest : public ::testing::Test {
 protected:
  GameTestWorld& MakeGame(const GameTestOptions& options = {}) { return game_.emplace(options); }

  void TearDown() override {
    if (game_.has_value() && !expectErrors) {
      EXPECT_EQ(game_->world().log().Messages(engine::LogType::Error), std::vector<std::string>{});
    }
  }

  bool expectErrors = false;

 private:
  std::optional<GameTestWorld> game_;
};

}  // namespace gametest
