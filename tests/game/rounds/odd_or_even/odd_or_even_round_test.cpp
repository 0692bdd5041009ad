// The marbles round played through the shipped scene with a fixed seed: right and wrong
// answers, the clear at 10, answers that come at the wrong moment, the see-the-marbles booster
// and the counter.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/debug.h"
#include "game/flow/game_manager.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/progress_bar_set.h"
#include "game/ui/ui_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "tests/game/rounds/odd_or_even/odd_or_even_game.h"

namespace oddoreventest {
namespace {

using marudo::SceneName;
using marudo::StepName_OddOrEven;
using plugins::HapticTypes;

// Plays marbles questions in the running scene and compares the round's step, marble counts, hand,
// camera and haptics before and after an answer. Every test begins with the first question's
// buttons up, because SetUp runs StartQuestion. The right answer is worked out from the marbles
// held at that moment, so it must be read before the tap that moves the round on. Most tests tap
// the real button; those about badly timed answers call the panel's handler directly.
class OddOrEvenRoundTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs against a round that
  // never asked.
  void SetUp() override { ASSERT_TRUE(game.StartQuestion()); }

  engine::Color GaugeBackground() const {
    return game.scene().uiManager->progressBarSet->gaugeBar->background->color;
  }
  // Any offset at all counts as shaking, so the shake has to end at exactly zero for this to turn
  // false.
  bool Shaking() const { return game.game().cameraShakeOffset.magnitude() > 0.0f; }
  // Runs until the round asks for its clear screen.
  bool RunToClear() {
    return game.RunUntil([&] { return game.InScene(SceneName::LevelClear); }, 60 * 10);
  }

  OddOrEvenGame game;
};

struct AnswerCase {
  const char* name;
  // Goes through Answer(), which turns it into odd or even for the current hand. With 5 marbles,
  // true gives odd and false gives even, so a case holds for whatever count is drawn.
  bool right;
  StepName_OddOrEven verdict;
  HapticTypes pulse;
};

class Answers : public OddOrEvenRoundTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, ARightGuessWinsTheHeldMarblesAndAWrongOneOnlyShakesTheCamera) {
  const AnswerCase& c = GetParam();
  const int before = game.Round()->nowPlayerMarbleCount;
  const int held = game.Round()->nowBettingMarbleCount;
  // Pulses recorded earlier, such as on the way to the question, would otherwise sit at the front,
  // where the answer's own pulse is expected.
  plugins::MMVibrationManager::ClearRecorded();

  game.TapAnswer(game.Answer(c.right));

  EXPECT_EQ(game.Step(), c.verdict);
  // From 0 marbles with 5 in the hand, a right answer gives 5 and a wrong one leaves 0.
  EXPECT_EQ(game.Round()->nowPlayerMarbleCount, c.right ? before + held : before);
  ASSERT_FALSE(plugins::MMVibrationManager::RecordedPulses().empty());
  EXPECT_EQ(plugins::MMVibrationManager::RecordedPulses().front().type, c.pulse);
  EXPECT_EQ(Shaking(), !c.right);
  EXPECT_EQ(GaugeBackground(), c.right ? game.Panel().correctColor : game.Panel().wrongColor);
  // The next question follows either way while the player is short of 10.
  ASSERT_TRUE(game.RunUntil([&] { return game.Step() == StepName_OddOrEven::SelectOddOrEvenBefore; }, 240));
  // Shake and gauge colour must both be undone by now, or the verdict would carry over into the
  // next question.
  EXPECT_FALSE(Shaking());
  EXPECT_EQ(GaugeBackground(), game.Panel().normalColor);
  EXPECT_TRUE(game.InScene(SceneName::InGame_OddOrEven));
}

INSTANTIATE_TEST_SUITE_P(OddOrEvenRound, Answers,
                         ::testing::Values(AnswerCase{"Right", true, StepName_OddOrEven::ComfirmResult_Correct, HapticTypes::MediumImpact},
                                           AnswerCase{"Wrong", false, StepName_OddOrEven::ComfirmResult_Wrong, HapticTypes::LightImpact}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OddOrEvenRoundTest, ReachingExactlyTenClearsAfterThePerformance) {
  // Leaves the player short by exactly the marbles in the hand: with 4 held the count becomes 6,
  // and the right answer makes 10.
  game.Round()->nowPlayerMarbleCount = marudo::OddOrEvenRound::kClearMarbleCount - game.Round()->nowBettingMarbleCount;
  game.TapAnswer(game.Answer(true));
  EXPECT_EQ(game.Round()->nowPlayerMarbleCount, 10);
  ASSERT_TRUE(game.RunUntil([&] { return game.Step() == StepName_OddOrEven::BeforeClear; }, 240));
  // BeforeClear is a step inside the round, so the clear screen must not be up yet while the
  // performance plays.
  EXPECT_FALSE(game.InScene(SceneName::LevelClear));
  ASSERT_TRUE(RunToClear());
  EXPECT_TRUE(game.world().log().Contains(engine::LogType::Log, "Round Clear Performance"));
}

TEST_F(OddOrEvenRoundTest, APlayerAlreadyHoldingTenIsStillAskedAndClearsOnAWrongAnswer) {
  // Writing the count directly does not end the question. The clear follows only after an answer,
  // and a wrong one is enough although it adds nothing.
  game.Round()->nowPlayerMarbleCount = 10;
  EXPECT_EQ(game.Step(), StepName_OddOrEven::SelectOddOrEven);
  game.TapAnswer(game.Answer(false));
  EXPECT_EQ(game.Round()->nowPlayerMarbleCount, 10);
  ASSERT_TRUE(RunToClear());
}

TEST_F(OddOrEvenRoundTest, WrongAnswersNeverCostMarblesAndTheHandAlwaysHoldsThreeToSix) {
  // Which counts turn up depends on the fixture's seed and on the order of random draws, so
  // another seed or an extra draw can change whether sixteen questions cover all four.
  std::set<int> held;
  for (int question = 0; question < 16; ++question) {
    const int count = game.Round()->nowBettingMarbleCount;
    held.insert(count);
    EXPECT_GE(count, 3);
    EXPECT_LE(count, 6);
    EXPECT_EQ(game.Round()->ShownMarbleCount(), count);
    // Wrong answers keep the player at 0, so the round cannot clear and the loop can go on asking.
    game.TapAnswer(game.Answer(false));
    EXPECT_EQ(game.Round()->nowPlayerMarbleCount, 0);
    ASSERT_TRUE(game.NextQuestion()) << "question " << question;
  }
  // Sixteen seeded draws reach every count the hand can hold.
  EXPECT_EQ(held, (std::set<int>{3, 4, 5, 6}));
}

TEST_F(OddOrEvenRoundTest, TheCounterStartsEmptyAndShowsTheCountAfterTheFirstAnswer) {
  marudo::MarbleDisplayer& counter = *game.Panel().marbleDisplayer;
  EXPECT_EQ(counter.FilledCount(), 0);
  const int held = game.Round()->nowBettingMarbleCount;
  game.TapAnswer(game.Answer(true));
  // TapAnswer has already run three frames, yet the counter still shows nothing; it catches up
  // later in the reveal. As the player started from 0, it ends at the number held.
  EXPECT_EQ(counter.FilledCount(), 0);
  game.world().Seconds(1.5);
  EXPECT_EQ(counter.FilledCount(), held);
}

TEST_F(OddOrEvenRoundTest, TheBoosterMakesTheHandSeeThroughFromTheNextFrame) {
  EXPECT_FALSE(game.HandIsSeeThrough());
  game.scene().uiManager->panel_boosterRV->WhenSuccessBoosterRV(marudo::RVTypeName::BoosterRv_SeeTheMarbles);
  EXPECT_TRUE(game.Round()->IsRVboostered());
  // The booster flag is set within the call, but the hand's material is swapped only when the next
  // frame runs.
  EXPECT_FALSE(game.HandIsSeeThrough());
  game.world().Frame();
  EXPECT_TRUE(game.HandIsSeeThrough());
  // It stays so through the following questions.
  game.TapAnswer(game.Answer(true));
  ASSERT_TRUE(game.NextQuestion());
  EXPECT_TRUE(game.HandIsSeeThrough());
}

// Answers that come when the round is not asking, or a second time for one question: none
// counts twice and none throws.
struct ExtraAnswerCase {
  const char* name;
  bool secondIsOdd;     // relative to the first answer, which is the right one
  bool sameFrame;       // else during the reveal that follows the first
};

class ExtraAnswers : public OddOrEvenRoundTest, public ::testing::WithParamInterface<ExtraAnswerCase> {};

TEST_P(ExtraAnswers, OnlyTheFirstAnswerOfAQuestionCounts) {
  const ExtraAnswerCase& c = GetParam();
  const int held = game.Round()->nowBettingMarbleCount;
  // Taken before the first click, so both clicks refer to the same hand even if the round changes
  // its count.
  const bool right = game.Answer(true);
  marudo::ManualPanel_OddOrEven& panel = game.Panel();
  // Calling the handler directly allows two answers within one frame, with no frames run for a tap
  // in between.
  EXPECT_NO_THROW(panel.OnClickedOddOrEvenBtn(right));
  if (!c.sameFrame) game.world().Seconds(0.6);
  // With 4 held the right answer is false, so secondIsOdd set to true repeats false and set to
  // false sends true.
  EXPECT_NO_THROW(panel.OnClickedOddOrEvenBtn(c.secondIsOdd ? right : !right));
  EXPECT_EQ(game.Step(), StepName_OddOrEven::ComfirmResult_Correct);
  // Leaves time for delayed effects of either click to show. A double win with 4 held would read 8
  // instead of 4.
  game.world().Seconds(2.5);
  EXPECT_EQ(game.Round()->nowPlayerMarbleCount, held);
}

INSTANTIATE_TEST_SUITE_P(OddOrEvenRound, ExtraAnswers,
                         ::testing::Values(ExtraAnswerCase{"SameButtonSameFrame", true, true},
                                           ExtraAnswerCase{"OtherButtonSameFrame", false, true},
                                           ExtraAnswerCase{"SameButtonDuringReveal", true, false},
                                           ExtraAnswerCase{"OtherButtonDuringReveal", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OddOrEvenRoundTest, AnAnswerBeforeTheMarblesAreDrawnIsIgnored) {
  game.TapAnswer(game.Answer(false));
  ASSERT_TRUE(game.RunUntil([&] { return game.Step() == StepName_OddOrEven::SelectOddOrEvenBefore; }, 240));
  const int before = game.Round()->nowPlayerMarbleCount;
  // One of the two values matches whatever count the round still holds, so trying both would
  // expose a win or a verdict.
  EXPECT_NO_THROW(game.Panel().OnClickedOddOrEvenBtn(true));
  EXPECT_NO_THROW(game.Panel().OnClickedOddOrEvenBtn(false));
  EXPECT_EQ(game.Step(), StepName_OddOrEven::SelectOddOrEvenBefore);
  EXPECT_EQ(game.Round()->nowPlayerMarbleCount, before);
}

TEST_F(OddOrEvenRoundTest, EachStepSelectsItsInGameCamera) {
  // The index follows the step: 1 while asking, 3 on the wrong verdict and 0 before the next
  // question.
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, 1);
  game.TapAnswer(game.Answer(false));
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, 3);
  ASSERT_TRUE(game.RunUntil([&] { return game.Step() == StepName_OddOrEven::SelectOddOrEvenBefore; }, 240));
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, 0);
}

}  // namespace
}  // namespace oddoreventest
