// The marbles round's parts on their own and the faults of its stage data: the odd-or-even
// rule, the counter's slots, and the set-up reports that name the field to fix.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/rect_transform.h"
#include "game/contestants/human.h"
#include "game/rounds/odd_or_even/marble.h"
#include "game/rounds/odd_or_even/marble_displayer.h"
#include "game/rounds/odd_or_even/progress_bar_odd_or_even.h"
#include "tests/game/rounds/odd_or_even/odd_or_even_game.h"

namespace oddoreventest {
namespace {

using marudo::OddOrEvenRound;

// Exercises the marbles round's parts at three levels: the static answer rule alone, a counter and
// a tip bar built by hand in a live scene, and a fully assembled stage that is set up again after
// one thing in it was spoiled. The fixtures own an OddOrEvenGame, step its world frame by frame,
// and hold plain pointers to components living in its scene. Fault cases must settle at TapToStart
// before spoiling anything, because the round and panel are dereferenced directly, and they clear
// the log afterwards so that only messages from the second set-up are counted.
TEST(OddOrEvenRule, OddCountsAreOddAndEvenCountsEven) {
  // Both answers are checked for each count, so a rule that accepted everything would fail: for 3,
  // odd must be true and even false.
  for (int n = 3; n <= 6; ++n) {
    EXPECT_EQ(OddOrEvenRound::IsCorrect(n, true), n % 2 == 1) << n;
    EXPECT_EQ(OddOrEvenRound::IsCorrect(n, false), n % 2 == 0) << n;
  }
}

class MarbleCounter : public ::testing::Test {
 protected:
  // The fixture never fills marbleDisplayerFragments itself, so the four slots and their fill
  // images are in place before InitializeMarbleDisplayer is called.
  void SetUp() override {
    engine::GameObject& row = game.world().scene().CreateObject<engine::RectTransform>("Counter");
    counter = &row.AddComponent<marudo::MarbleDisplayer>();
    counter->roh = 300;
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& slot = game.world().scene().CreateObject<engine::RectTransform>("Slot", &row.transform());
      auto& fragment = slot.AddComponent<marudo::MarbleDisplayerFragment>();
      engine::GameObject& fill = game.world().scene().CreateObject<engine::RectTransform>("Fill", &slot.transform());
      fragment.fillImg = fill.AddComponent<engine::Image>();
      // Starting at full scale gives the empty-slot test something to prove: a zero read later has
      // to come from the set-up.
      fill.transform().SetLocalScale(engine::Vector3::one);
    }
    counter->InitializeMarbleDisplayer();
  }

  OddOrEvenGame game;
  marudo::MarbleDisplayer* counter = nullptr;
};

// No frame runs between the set-up and this check, so the slots have to be empty without help from
// an animation.
TEST_F(MarbleCounter, StartsWithEverySlotEmptyAtOnce) {
  // With an empty list the loop below would pass without checking a thing, hence the size first.
  ASSERT_EQ(counter->marbleDisplayerFragments.size(), 4u);
  for (const auto& fragment : counter->marbleDisplayerFragments) EXPECT_FLOAT_EQ(fragment->FillScale(), 0.0f);
}

TEST_F(MarbleCounter, FillsTheFirstSlotsOverTheTotalTimeAndLandsExactly) {
  counter->SetOn(3, 0.5f);
  // Three frames are 0.05 s of the 0.5 s total, so the first slot must be caught partly grown.
  game.world().Frames(3);
  const float growing = counter->marbleDisplayerFragments[0]->FillScale();
  EXPECT_GT(growing, 0.0f);
  EXPECT_LT(growing, 1.0f);
  // This brings the time to 0.65 s, past the 0.5 s total. Filled slots must then read 1 and the
  // fourth 0, so a last step that overshoots or stops short fails.
  game.world().Seconds(0.6);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(counter->marbleDisplayerFragments[i]->FillScale(), i < 3 ? 1.0f : 0.0f) << i;
  EXPECT_EQ(counter->FilledCount(), 3);
  // A new count empties what lies beyond it.
  counter->SetOn(1, 0.0f);
  // No frame has run since the call with a zero time, so the count has to fall from 3 to 1 within
  // SetOn.
  EXPECT_EQ(counter->FilledCount(), 1);
}

TEST_F(MarbleCounter, ArrangeSpreadsTheSlotsEvenlyAcrossTheRow) {
  counter->ArrangeAuto();
  // The 300 given as roh is half the row's width: the ends sit at -300 and 300, and 600 over three
  // gaps makes steps of 200.
  const float expected[] = {-300.0f, -100.0f, 100.0f, 300.0f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(counter->marbleDisplayerFragments[i]->transform().localPosition().x, expected[i], 1e-3f) << i;
}

class TipBar : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& object = game.world().scene().CreateObject<engine::RectTransform>("TipBar");
    bar = &object.AddComponent<marudo::ProgressBar_OddOrEven>();
    engine::GameObject& fill = game.world().scene().CreateObject<engine::RectTransform>("Fill", &object.transform());
    bar->fillRect = fill.AddComponent<engine::Image>();
    engine::GameObject& tip = game.world().scene().CreateObject<engine::RectTransform>("Tip", &object.transform());
    bar->tutorialImg = tip.AddComponent<engine::Image>();
    // Wrong is left without a plan, which the unplanned-message test depends on.
    bar->progressBar_OddOrEvenPlans = {{marudo::ProgressBarTypeName::PleaseSelect, red, select},
                                       {marudo::ProgressBarTypeName::Correct, green, correct}};
    // The bar is not called directly here. This frame lets it start by itself, so its images and
    // plans have to be assigned beforehand.
    game.world().Frame();
  }

  OddOrEvenGame game;
  marudo::ProgressBar_OddOrEven* bar = nullptr;
  const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  const engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
  std::shared_ptr<engine::Sprite> select = engine::Sprite::Create(std::make_shared<engine::Texture2D>(8, 8, "select"), engine::Rect(0, 0, 8, 8));
  std::shared_ptr<engine::Sprite> correct = engine::Sprite::Create(std::make_shared<engine::Texture2D>(16, 16, "correct"), engine::Rect(0, 0, 16, 16));
};

TEST_F(TipBar, StartsOnPleaseSelect) {
  EXPECT_EQ(bar->NowTypeName(), marudo::ProgressBarTypeName::PleaseSelect);
  EXPECT_EQ(bar->fillRect->color, red);
}

TEST_F(TipBar, ANewMessageRecoloursAtOnceAndFlipsThePictureHalfWay) {
  bar->SetProgressBar(marudo::ProgressBarTypeName::Correct);
  EXPECT_EQ(bar->fillRect->color, green);
  // The picture is squeezed in x, swapped while thin and widened again. At 0.1 s the new sprite
  // must not show yet and the width is under half; at 0.4 s the new sprite is up at nearly full
  // width.
  game.world().Seconds(0.1);
  EXPECT_NE(bar->tutorialImg->sprite, correct);
  EXPECT_LT(bar->tutorialImg->transform().localScale().x, 0.5f);
  game.world().Seconds(0.3);
  EXPECT_EQ(bar->tutorialImg->sprite, correct);
  EXPECT_NEAR(bar->tutorialImg->transform().localScale().x, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(bar->tutorialImg->transform().localScale().z, 1.0f);
}

TEST_F(TipBar, TheSameMessageAgainChangesNothingAndAnUnplannedOneIsReported) {
  // White belongs to neither plan, so it survives only if the repeated message writes no colour;
  // applying the plan again would bring back red.
  bar->fillRect->color = engine::Color::white;
  bar->SetProgressBar(marudo::ProgressBarTypeName::PleaseSelect);
  EXPECT_EQ(bar->fillRect->color, engine::Color::white);
  game.world().log().Clear();
  bar->SetProgressBar(marudo::ProgressBarTypeName::Wrong);
  EXPECT_EQ(bar->NowTypeName(), marudo::ProgressBarTypeName::PleaseSelect);
  EXPECT_EQ(game.world().log().Messages(engine::LogType::Error).size(), 1u);
}

// A fault in the marbles stage's data, made on the assembled stage and reported when the
// round and its panel are set up again, as the next assembly does.
struct FaultCase {
  const char* name;
  // Damages one thing on the settled stage, before the log is cleared.
  std::function<void(OddOrEvenGame&)> spoil;
  std::string expected;
};

class StageFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StageFaults, AreReportedOnceNamingTheFieldToFix) {
  const FaultCase& c = GetParam();
  OddOrEvenGame game;
  ASSERT_TRUE(game.Settle(marudo::SceneName::TapToStart));
  c.spoil(game);
  game.world().log().Clear();
  // Both set-ups run for every case because the fault may sit in either. The single error expected
  // in total also shows that the other one stays quiet.
  EXPECT_NO_THROW(game.Round()->InitializeRound());
  EXPECT_NO_THROW(game.Panel().InitializeManualPanel());
  const auto errors = game.world().log().Messages(engine::LogType::Error);
  // This has to stop the test on failure, since front() on an empty list is undefined.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find(c.expected), std::string::npos) << errors.front();
}

// The loop walks a list fetched once but asks for the size again on each pass, because
// DestroyImmediate takes a marble away at once. It stops with 4 left, fewer than the 6 a hand may
// hold.
void DropMarbles(OddOrEvenGame& game) {
  for (marudo::Marble* marble : game.Round()->GetComponentsInChildren<marudo::Marble>(true)) {
    if (game.Round()->GetComponentsInChildren<marudo::Marble>(true).size() <= 4) break;
    engine::DestroyImmediate(&marble->gameObject());
  }
}

void DropEvenButton(OddOrEvenGame& game) {
  auto& plans = game.Panel().uiPlans;
  for (auto& plan : plans) {
    if (plan.stepName != marudo::StepName_OddOrEven::SelectOddOrEven) continue;
    std::erase_if(plan.sceneObjects, [](const auto& object) {
      // The lambda's parameter is generic, so GetComponent needs the template keyword. An empty
      // entry yields null and stays in the plan.
      const marudo::OddOrEvenBtn* answer = object ? object->template GetComponent<marudo::OddOrEvenBtn>() : nullptr;
      return answer != nullptr && !answer->isOdd;
    });
  }
}

// The final lambda turns each case's name into the test's suffix, so names must be unique and made
// of characters gtest allows there.
INSTANTIATE_TEST_SUITE_P(
    OddOrEvenStage, StageFaults,
    ::testing::Values(FaultCase{"TooFewMarbles", &DropMarbles, "nowMarbles holds 4 Marble objects"},
                      FaultCase{"NegativeStartingCount", [](OddOrEvenGame& game) { game.Round()->initialPlayerMarbleCount = -2; },
                                "initialPlayerMarbleCount is -2"},
                      FaultCase{"NoRival", [](OddOrEvenGame& game) { game.Round()->rival.reset(); }, "rival is not set"},
                      FaultCase{"NoSeeThroughMaterial", [](OddOrEvenGame& game) { game.Round()->transparentHandMat.reset(); },
                                "transparentHandMat is not set"},
                      FaultCase{"NoEvenButton", &DropEvenButton, "uiPlans has no even button in the SelectOddOrEven plan"},
                      FaultCase{"NoCounter", [](OddOrEvenGame& game) { game.Panel().marbleDisplayer.reset(); },
                                "marbleDisplayer is not set"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace oddoreventest
