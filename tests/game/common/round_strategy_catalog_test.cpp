// The bot strategies each round registers for itself.
#include "game/common/round_strategy_catalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/test_world.h"

namespace marudo {
namespace {

class CountingStrategy final : public IRoundStrategy {
 public:
  // The reference is used only during construction, so the counter tells how many strategies a
  // factory has built, not how many are alive.
  explicit CountingStrategy(int& made) { ++made; }
  void PlayFrame(BotContext& context) override { (void)context; }
};

TEST(RoundStrategyCatalog, TheShippedRoundsRegisterTheirStrategies) {
  // Runs without a Scope, so it sees what the rounds registered for themselves.
  EXPECT_TRUE(RoundStrategyCatalog::Contains(StageName::Mugungwha));
  EXPECT_NE(RoundStrategyCatalog::Create(StageName::Mugungwha), nullptr);
}

TEST(RoundStrategyCatalog, HandsOutAFreshStrategyPerRequestAndNoneForAnUnregisteredStage) {
  // Must come before Register: the scope starts with an empty catalogue, which is why even
  // Mugungwha, present in the test above, is not found here.
  RoundStrategyCatalog::Scope scope;
  int made = 0;
  RoundStrategyCatalog::Register(StageName::TugOfWar, [&made] { return std::make_unique<CountingStrategy>(made); });
  const std::unique_ptr<IRoundStrategy> first = RoundStrategyCatalog::Create(StageName::TugOfWar);
  const std::unique_ptr<IRoundStrategy> second = RoundStrategyCatalog::Create(StageName::TugOfWar);
  // Both strategies are still alive, so different addresses prove two objects. Had the first been
  // freed, its address could have been used again.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(made, 2);
  EXPECT_EQ(RoundStrategyCatalog::Create(StageName::Dalgona), nullptr);
  EXPECT_FALSE(RoundStrategyCatalog::Contains(StageName::Mugungwha)) << "the scope starts empty";
}

TEST(RoundStrategyCatalog, ListsStagesInNumberOrderAndWarnsWhenARoundRegistersTwice) {
  testsupport::TestWorld world;
  RoundStrategyCatalog::Scope scope;
  int made = 0;
  const auto factory = [&made] { return std::make_unique<CountingStrategy>(made); };
  // Registered against stage order on purpose, so that the expected list can only come from
  // sorting and not from the order of calls.
  RoundStrategyCatalog::Register(StageName::SecretWalking, factory);
  RoundStrategyCatalog::Register(StageName::Dalgona, factory);
  EXPECT_TRUE(world.log().Messages(engine::LogType::Warning).empty());
  RoundStrategyCatalog::Register(StageName::Dalgona, factory);
  // Dalgona was registered twice but is listed once; the repeat shows up only as the single
  // warning.
  EXPECT_EQ(RoundStrategyCatalog::Stages(), (std::vector<StageName>{StageName::Dalgona, StageName::SecretWalking}));
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 1u);
}

}  // namespace
}  // namespace marudo
