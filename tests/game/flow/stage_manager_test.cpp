// Stage order, assembly and the clear pulse train.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"

#include "game/flow/stage_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "tests/game/support/game_test_world.h"

namespace gametest {
namespace {

using marudo::StageName;

// The fixture switches the game flow off and runs one frame, so the tests can call StageManager
// directly without the flow changing stages in between. They edit the stage list and plans,
// assemble stages with ConsistStage, and check the round, manual panel, gauge and booster offer
// that it sets up. The helper pointers are taken from the GameTestWorld member, which must
// therefore be declared before them.
class StageManagerTest : public ::testing::Test {
 protected:
  // The scene data without the scene flow running.
  StageManagerTest() {
    game.game().SetEnabled(false);
    world().Frame();
  }
  testsupport::TestWorld& world() { return game.world(); }
  // Reads the panel from the stage's plan without a null check, so it may only be asked for a
  // stage that has a plan with a panel object.
  ManualPanel_TestRound* PanelOf(StageName stage) const {
    return stages->GetStagePlan(stage)->nowManualPanelObject->GetComponent<ManualPanel_TestRound>();
  }

  GameTestWorld game;
  marudo::StageManager* stages = &game.stages();
  marudo::UIManager* ui = game.scene().uiManager.get();
};

TEST_F(StageManagerTest, TheNextStageFollowsTheListAndWrapsAfterTheLast) {
  stages->stageNameList = {StageName::Mugungwha, StageName::Dalgona, StageName::OddOrEven};
  // A place in the name list is not enough here: the lookup returns a plan, so the third stage
  // needs one as well.
  marudo::StagePlan oddOrEven;
  oddOrEven.stageName = StageName::OddOrEven;
  stages->stagePlans.push_back(oddOrEven);

  struct Case {
    StageName cleared;
    StageName next;
  };
  // The next stage is the following list entry, and after the last it is the first again: index 2
  // of 3 leads to index 0. A cleared stage that is not in the list, such as SecretWalking or None,
  // also leads to the first entry.
  for (const Case c : {Case{StageName::Mugungwha, StageName::Dalgona}, Case{StageName::Dalgona, StageName::OddOrEven},
                       Case{StageName::OddOrEven, StageName::Mugungwha}, Case{StageName::SecretWalking, StageName::Mugungwha},
                       Case{StageName::None, StageName::Mugungwha}}) {
    const marudo::StagePlan* next = stages->GetNextStagePlan(c.cleared);
    ASSERT_NE(next, nullptr) << ToString(c.cleared);
    EXPECT_EQ(next->stageName, c.next) << ToString(c.cleared);
    EXPECT_TRUE(world().log().Contains(engine::LogType::Warning, "Next Stage Predicted : " + std::string(ToString(c.next))));
  }
}

TEST_F(StageManagerTest, WithNoStageListedThereIsNoNextStage) {
  stages->stageNameList.clear();
  EXPECT_EQ(stages->GetNextStagePlan(StageName::Mugungwha), nullptr);
  EXPECT_FALSE(world().log().Messages(engine::LogType::Error).empty());
}

TEST_F(StageManagerTest, PlansAreFoundByNameOrByTheExactUniqueString) {
  EXPECT_EQ(stages->GetStagePlan(StageName::Dalgona)->stageUniqueStr, "test-Dalgona");
  EXPECT_EQ(stages->GetStagePlan(std::string_view("test-Dalgona"))->stageName, StageName::Dalgona);
  // The trailing space must make the search fail, since names are compared whole and untrimmed.
  EXPECT_EQ(stages->GetStagePlan(std::string_view("test-Dalgona ")), nullptr);
  EXPECT_EQ(stages->GetStagePlan(std::string_view("")), nullptr);
  EXPECT_EQ(stages->GetStagePlan(StageName::KillAndRun), nullptr);
}

TEST_F(StageManagerTest, AssemblingAStageReplacesTheLiveCopyAndSetsUpItsRoundPanelGaugeAndOffer) {
  EXPECT_EQ(stages->GetRound(StageName::Mugungwha), nullptr) << "nothing assembled yet";
  stages->ConsistStage(StageName::Mugungwha);
  // A Ref turns false once its object dies, so the end of this copy can be checked later without
  // touching a dead pointer.
  const engine::Ref<TestRound> first(stages->GetRound<TestRound>(StageName::Mugungwha));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->initializeCalls, 1);
  EXPECT_EQ(stages->GetManualPanel<ManualPanel_TestRound>(StageName::Mugungwha), PanelOf(StageName::Mugungwha));
  EXPECT_EQ(PanelOf(StageName::Mugungwha)->initializeCalls, 1);
  EXPECT_EQ(PanelOf(StageName::Dalgona)->initializeCalls, 0);

  // The gauge value and the activated offer stand for leftovers of the stage just played. The next
  // ConsistStage has to clear both.
  ui->progressBarSet->gaugeBar->SetPeroneManual(0.7f);
  ui->panel_boosterRV->GetBoosterRVPlan(marudo::RVTypeName::BoosterRv_HotNeedle)->isActivated = true;
  stages->ConsistStage(StageName::Dalgona);
  EXPECT_EQ(stages->nowStageName, StageName::Dalgona);
  // The old plan lets go of its copy during the call; the copy itself is only checked for
  // destruction after the next frame.
  EXPECT_FALSE(stages->GetStagePlan(StageName::Mugungwha)->inst_stageTemplate) << "only one stage lives";
  TestRound* second = stages->GetRound<TestRound>(StageName::Dalgona);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->initializeCalls, 1);
  EXPECT_EQ(PanelOf(StageName::Dalgona)->initializeCalls, 1);
  EXPECT_FLOAT_EQ(ui->progressBarSet->gaugeBar->targetPerone, 0.0f);
  EXPECT_EQ(ui->panel_boosterRV->nowBoosterRVPlan->boosterTypeName, marudo::RVTypeName::BoosterRv_HotNeedle);
  EXPECT_FALSE(ui->panel_boosterRV->GetBoosterRVPlan(marudo::RVTypeName::BoosterRv_HotNeedle)->isActivated);

  world().Frame();
  EXPECT_FALSE(first) << "destroyed by the end of the frame";

  stages->ConsistStage(StageName::Dalgona);
  EXPECT_NE(stages->GetRound<TestRound>(StageName::Dalgona), second) << "a retry plays a fresh copy";
}

TEST_F(StageManagerTest, AStageWithoutAPlanIsRefusedAndNamed) {
  stages->ConsistStage(StageName::GlassBridge);
  // The current stage name changes even though the stage is refused, so the name alone does not
  // mean that a round exists.
  EXPECT_EQ(stages->nowStageName, StageName::GlassBridge);
  EXPECT_EQ(stages->GetRound(StageName::GlassBridge), nullptr);
  bool named = false;
  for (const std::string& error : world().log().Messages(engine::LogType::Error)) {
    named = named || error.find("GlassBridge") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

TEST_F(StageManagerTest, TheClearCelebrationIsEightSuccessPulsesAFractionOfASecondApart) {
  plugins::MMVibrationManager::ClearRecorded();
  stages->VibrationPatternPlay();
  // Eight pulses have seven gaps of 0.15 s, about 1.05 s in all, so two seconds also leave time
  // for an unwanted ninth to show up.
  world().Seconds(2.0);
  const auto pulses = plugins::MMVibrationManager::RecordedPulses();
  ASSERT_EQ(pulses.size(), 8u);
  for (std::size_t i = 0; i < pulses.size(); ++i) {
    EXPECT_EQ(pulses[i].type, plugins::HapticTypes::Success);
    if (i > 0) {
      // Pulses can only fall on frames, so a gap may be off by up to one frame of 1/60 s; the tiny
      // extra covers floating-point rounding.
      EXPECT_NEAR(pulses[i].time - pulses[i - 1].time, 0.15, 1.0 / 60.0 + 1e-6);
    }
  }
}

TEST_F(StageManagerTest, TheTestStageSwitchIsForcedOffWhenTheManagerIsCreated) {
  marudo::StageManager* other = nullptr;
  {
    engine::Scene::ConstructionScope construction(world().scene());
    other = &world().scene().CreateObject("Other").AddComponent<marudo::StageManager>();
    // The flag is set while the construction scope is still open, and the check comes after it
    // closes. Forcing the flag off at the moment of AddComponent would be too early and would
    // leave it true.
    other->useTestStage = true;  // as saved scene data may have it
  }
  EXPECT_FALSE(other->useTestStage);
}

}  // namespace
}  // namespace gametest
