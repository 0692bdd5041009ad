/*
 * Checks two number displays: counter digits that unfold along a curve one at a time, and score
 * boards filled with a descending list. Both tests build their objects by hand in the fixture's
 * world and read back scales or text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/text/text_mesh.h"
#include "engine/ui/image.h"
#include "game/ui/counter_ui.h"
#include "game/ui/score_text_maker.h"
#include "tests/game/ui/ui_test_fixture.h"

namespace marudo {
namespace {

using CounterAndScoreBoardTest = gameuitest::GameUiTest;

TEST_F(CounterAndScoreBoardTest, CounterDigitsStartFoldedAndScaleAlongTheCurve) {
  auto& counter = world.scene().CreateObject("Counter").AddComponent<CounterUi>();
  counter.nCurv = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  for (int i = 0; i < 3; ++i) {
    counter.counters.emplace_back(&MakeUi("Digit" + std::to_string(i), nullptr, {50.0f, 50.0f}).AddComponent<engine::Image>());
  }
  // The first frame folds the digits: y becomes 0 while x and z stay 1.
  world.Frame();
  for (const auto& digit : counter.counters) EXPECT_EQ(digit->transform().localScale(), engine::Vector3(1.0f, 0.0f, 1.0f));

  counter.SetCounterScale(0, engine::Vector3::one, 0.5f);
  world.Frames(14);  // 15 of the 30 frames: half way
  EXPECT_NEAR(counter.counters[0]->transform().localScale().y, 0.5f, 1e-3f);
  counter.SetCounterScale(1, {2.0f, 2.0f, 2.0f}, 0.5f);
  // 35 frames outlast the 30 that 0.5 s needs, so digit 1 arrives while digit 0 stays frozen at
  // one half.
  world.Frames(35);
  EXPECT_NEAR(counter.counters[0]->transform().localScale().y, 0.5f, 1e-3f) << "stopped by the next digit";
  EXPECT_EQ(counter.counters[1]->transform().localScale(), engine::Vector3(2.0f, 2.0f, 2.0f));
}

TEST_F(CounterAndScoreBoardTest, ScoreBoardsAreNumberedFromMaxDownToMin) {
  engine::GameObject& boards = world.scene().CreateObject("Boards");
  auto& maker = boards.AddComponent<ScoreTextMaker>();
  auto& left = world.scene().CreateObject("Left", &boards.transform()).AddComponent<engine::TextMesh>();
  auto& right = world.scene().CreateObject("Right", &boards.transform()).AddComponent<engine::TextMesh>();
  // An inactive board must be filled as well.
  right.gameObject().SetActive(false);
  maker.SetTmro();
  std::string expected;
  for (int n = 20; n >= 1; --n) expected += "x" + std::to_string(n) + "\n";
  EXPECT_EQ(left.text, expected);
  EXPECT_EQ(right.text, expected);
  // Both limits are inclusive, so 3 and 2 give two lines, and a second call replaces the old text.
  maker.maxNumber = 3;
  maker.minNumber = 2;
  maker.SetTmro();
  EXPECT_EQ(left.text, "x3\nx2\n");
}

}  // namespace
}  // namespace marudo
