// The glass-bridge round played through the shipped scene with fixed seeds: the draw of the
// strong panes, the crack flag, taps that choose and taps that do not, the weak pane's
// shattering and the fall, the crossing and the clear, the hint booster and the cameras.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/common/layer_manager.h"
#include "game/common/static_method.h"
#include "game/bot/bot.h"
#include "game/contestants/human.h"
#include "game/flow/scene_plan.h"
#include "game/rounds/glass_bridge/foot_hold_break.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"
#include "tests/game/rounds/glass_bridge/glass_bridge_game.h"

namespace glassbridgetest {
namespace {

using marudo::FootHold;
using marudo::FootHoldRankTypeName;
using marudo::SceneName;
using marudo::StepName_GlassBridge;

// Plays the glass-bridge round from launch to its ending and checks what each seed, tap and
// booster leads to. The draw tests build one world per seed and read the strong sides once the
// start screen has settled. Most others share a fixture on a fixed seed that has already started
// play and waits at the first rank; from there a tap on a pane starts a jump, which ends in the
// next wait, the clear or the fall. The last tests start their own worlds, for a bridge without
// ranks and for the bot playing by itself.
std::vector<int> StrongSidesFor(int seed) {
  GlassBridgeGame game(seed);
  // Settling assembles the stage, and with it the draw, so no tap is needed. A fatal assertion
  // cannot be used here, because the function returns a value.
  EXPECT_TRUE(game.Settle(SceneName::TapToStart));
  return game.StrongIndexes();
}

TEST(GlassBridgeDraw, StrongSideOfEachRankIsFixedForASeedAndDiffersAcrossSeeds) {
  // Two separate worlds are built, so equal results mean that the draw depends on the seed and not
  // on what ran before.
  EXPECT_EQ(StrongSidesFor(7), StrongSidesFor(7));
  std::set<std::vector<int>> patterns;
  std::vector<std::set<int>> sidesPerRank;
  for (int seed = 1; seed <= 6; ++seed) {
    const std::vector<int> sides = StrongSidesFor(seed);
    patterns.insert(sides);
    // Sets the size on the first pass. On later passes the size is the same, so the sides gathered
    // so far are kept.
    sidesPerRank.resize(sides.size());
    for (std::size_t i = 0; i < sides.size(); ++i) sidesPerRank[i].insert(sides[i]);
  }
  EXPECT_GE(patterns.size(), 3u);
  // Two entries mean that both 0 and 1 came up for this rank over the six seeds, so no rank is
  // stuck on one side.
  for (std::size_t i = 0; i < sidesPerRank.size(); ++i) EXPECT_EQ(sidesPerRank[i].size(), 2u) << "rank " << i;
}

class GlassBridgeRoundTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so the tests can take it
  // that the first rank is waiting.
  void SetUp() override { ASSERT_TRUE(game.StartPlay()); }

  // The seed is fixed so that each test meets the same bridge. The tests still ask the rank for
  // its strong pane and do not assume a side.
  GlassBridgeGame game{3};
};

TEST_F(GlassBridgeRoundTest, EachRankHasOneStrongAndOneWeakPaneAndOnlyTheAskedRankShowsItsCrack) {
  for (int i = 0; i < game.RankCount(); ++i) {
    const marudo::FootHoldRank& rank = game.Rank(i);
    ASSERT_EQ(rank.footHolds.size(), 2u);
    ASSERT_NE(rank.StrongFootHold(), nullptr);
    ASSERT_NE(rank.WeakFootHold(), nullptr);
    EXPECT_EQ(rank.StrongFootHold(), rank.footHolds[static_cast<std::size_t>(rank.strongFootHoldIndex)].get());
    EXPECT_EQ(rank.strongFootHoldDirection,
              rank.strongFootHoldIndex == 0 ? marudo::FootHoldDirection::Left : marudo::FootHoldDirection::Right);
    const int crack = rank.WeakFootHold()->Material()->GetInt(FootHold::kIsCrackProperty);
    // At the first wait the flag is set on the weak pane of rank 0 alone. Choosing the strong pane
    // below moves the question on to rank 1, whose weak pane must then show it.
    EXPECT_EQ(crack, i == 0 ? 1 : 0) << "rank " << i;
    EXPECT_EQ(rank.StrongFootHold()->Material()->GetInt(FootHold::kIsCrackProperty), 0);
  }
  game.Choose(*game.Rank(0).StrongFootHold());
  EXPECT_EQ(game.Rank(1).WeakFootHold()->Material()->GetInt(FootHold::kIsCrackProperty), 1);
}

TEST_F(GlassBridgeRoundTest, JumpOntoWeakGlassShattersItIntoFallingFragmentsAndFails) {
  FootHold& weak = *game.Rank(0).WeakFootHold();
  game.TapPane(weak);
  // Stops on the frame in which the pane breaks, so the checks that follow see the shards before
  // they have fallen far.
  ASSERT_TRUE(game.RunUntil([&] { return weak.IsBroken(); }, 120));
  EXPECT_FALSE(weak.transform().GetChild(0)->gameObject().activeSelf());  // the pane itself is gone

  const marudo::FootHoldBreak* broken = weak.GetComponentInChildren<marudo::FootHoldBreak>();
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(broken->isShattered);
  int falling = 0;
  int hidden = 0;
  for (const auto& fragment : broken->fragments) {
    ASSERT_TRUE(fragment);
    if (!fragment->activeSelf()) {
      ++hidden;
      continue;
    }
    ++falling;
    EXPECT_NE(fragment->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(fragment->layer(), marudo::StaticMethod::ToLayer(marudo::LayerManager::Instance()->collidedWithBottomLayer));
  }
  EXPECT_GT(falling, 0);
  EXPECT_GT(hidden, 0);
  // No frame has been stepped since the break was seen, so the round must have changed step by the
  // same frame.
  EXPECT_EQ(game.Round()->nowStepName, StepName_GlassBridge::BeforeFail);

  const marudo::Human* body = game.Round()->player->human();
  // Taken right after the break as the base for the fall. The body must drop more than 2 units in
  // the next second.
  const float startY = body->center().y;
  game.world().Seconds(1.0);
  EXPECT_LT(body->center().y, startY - 2.0f);  // the rag-doll falls through
  EXPECT_TRUE(game.Settle(SceneName::Fail));
}

TEST_F(GlassBridgeRoundTest, CrossingEveryRankOnStrongGlassLandsOnTheFarPlatformBlowsUpTheBridgeAndClears) {
  for (int i = 0; i < game.RankCount(); ++i) {
    // For the last rank there is no further wait, so Choose runs on until an ending scene or its
    // time limit.
    game.Choose(*game.Rank(i).StrongFootHold());
    EXPECT_TRUE(game.Rank(i).isCleared);
  }
  ASSERT_TRUE(game.RunUntil([&] { return game.InScene(SceneName::LevelClear); }, 60 * 10));
  const engine::Vector3 at = game.Round()->player->transform().position();
  const engine::Vector3 landing = game.Round()->lastJumpTr->position();
  // Height is left out: landing is checked on the ground plane alone.
  EXPECT_NEAR(at.x, landing.x, 1e-3f);
  EXPECT_NEAR(at.z, landing.z, 1e-3f);
  for (int i = 0; i < game.RankCount(); ++i) {
    // Covers both panes of each rank, including the strong ones the player stood on, so the whole
    // bridge must have gone.
    for (const auto& footHold : game.Rank(i).footHolds) EXPECT_TRUE(footHold->IsBroken()) << "rank " << i;
  }
}

TEST_F(GlassBridgeRoundTest, HintBoosterMarksExactlyTheStrongPanes) {
  // Calls the booster's success handler directly, so the test does not depend on how the reward is
  // earned.
  marudo::UIManager::Instance()->panel_boosterRV->WhenSuccessBoosterRV(marudo::RVTypeName::BoosterRv_GlassBridgeHint);
  game.world().Frames(2);
  for (int i = 0; i < game.RankCount(); ++i) {
    for (const auto& footHold : game.Rank(i).footHolds) {
      const bool strong = footHold->footHoldRankTypeName == FootHoldRankTypeName::Strong;
      // Checked on each rank and not just the waiting one, and weak panes must stay at 0, so
      // marking both sides would fail.
      EXPECT_EQ(footHold->Material()->GetInt(FootHold::kSeeTheGlassProperty), strong ? 1 : 0) << "rank " << i;
    }
  }
}

// Taps that must not choose: the round still waits on the first rank, nobody jumped.
struct IgnoredTapCase {
  const char* name;
  // Where to tap, given the game (a point over the second rank, over scenery, over nothing).
  engine::Vector2 (*point)(GlassBridgeGame&);
};

// The point is worked out inside the test, after SetUp has started play, because screen positions
// depend on where the camera and the player are by then.
class IgnoredTaps : public GlassBridgeRoundTest, public ::testing::WithParamInterface<IgnoredTapCase> {};

TEST_P(IgnoredTaps, LeaveTheRankWaitingAndThePlayerStanding) {
  const engine::Vector3 before = game.Round()->player->transform().position();
  game.Tap(GetParam().point(game));
  // Long enough for a jump started by mistake to show up in the position or the step.
  game.world().Seconds(1.5);
  EXPECT_TRUE(game.Waiting());
  EXPECT_FALSE(game.Rank(0).isCleared);
  EXPECT_FALSE(game.Round()->nowSelectedFootHold);
  // Compared exactly: a player who was not sent anywhere must not have moved at all.
  EXPECT_EQ(game.Round()->player->transform().position(), before);
}

INSTANTIATE_TEST_SUITE_P(
    GlassBridge, IgnoredTaps,
    ::testing::Values(
        IgnoredTapCase{"OnAPaneOfTheNextRankButOne",
                       [](GlassBridgeGame& g) { return marudo::GlassBridgeStrategy::ScreenPointsOf(*g.Rank(1).WeakFootHold()).front(); }},
        IgnoredTapCase{"OnTheStartPlatform",
                       [](GlassBridgeGame& g) {
                         // Moves 1.5 units sideways and forward from the player's position to get
                         // a spot on the deck beside the player, then projects it to the screen.
                         // The third component is depth and is dropped below.
                         const engine::Vector3 deck = engine::Camera::main()->WorldToScreenPoint(g.Round()->player->transform().position() +
                                                                                                 engine::Vector3(1.5f, 0.0f, 1.5f));
                         return engine::Vector2(deck.x, deck.y);
                       }},
        IgnoredTapCase{"OnTheEmptyHallBeside",
                       [](GlassBridgeGame&) { return engine::Vector2(20.0f, 700.0f); }}),
    [](const ::testing::TestParamInfo<IgnoredTapCase>& info) { return std::string(info.param.name); });

TEST_F(GlassBridgeRoundTest, TapsDuringAJumpAreIgnoredSoThereIsNeverASecondJump) {
  FootHold& strong = *game.Rank(0).StrongFootHold();
  FootHold& weak = *game.Rank(0).WeakFootHold();
  // Taken before the jump, while the weak pane can still be chosen, and used for both later taps.
  const std::vector<engine::Vector2> weakPoint = marudo::GlassBridgeStrategy::ScreenPointsOf(weak);
  game.TapPane(strong);
  // The tap has already been handled when TapPane returns, so the round has left the wait and the
  // next taps arrive during the jump.
  ASSERT_EQ(game.Round()->nowStepName, StepName_GlassBridge::AfterSelectFootHold);
  game.Tap(weakPoint.front());
  game.world().Seconds(0.3);
  game.Tap(weakPoint.front());
  ASSERT_TRUE(game.RunUntil([&] { return game.Rank(0).isCleared; }, 120));
  // The selection must still be the strong pane. A later tap that was accepted would have replaced
  // it or broken the weak one.
  EXPECT_EQ(game.Round()->nowSelectedFootHold.get(), &strong);
  EXPECT_FALSE(weak.IsBroken());
  game.world().Seconds(1.0);
  EXPECT_TRUE(game.Waiting());
  // The ignored taps must not be stored and used at the next wait either.
  EXPECT_FALSE(game.Rank(1).isCleared);
}

TEST_F(GlassBridgeRoundTest, EachStepSelectsItsOwnCameraAndTheWaitFollowsThePlayerAlongTheBridgeOnly) {
  const marudo::ScenePlan& plan = *game.game().nowScenePlan;
  EXPECT_EQ(plan.nowCameraIndex, static_cast<int>(StepName_GlassBridge::AwaitSelectFootHold));
  game.Choose(*game.Rank(0).StrongFootHold());
  // On the left or right pane, the camera still looks down the bridge's middle.
  const engine::Vector3 camera = engine::Camera::main()->transform().position();
  const engine::Vector3 target = plan.NowCameraPlan()->transform().position();
  // The player now stands nearly 2 units to one side, so a camera that followed in x would miss
  // this tolerance by far.
  EXPECT_NEAR(camera.x, target.x, 0.05f);
  // The camera's z is the plan's z plus the player's: with the player at z = 4 it stands 4 units
  // beyond the plan's own position. The tolerance allows for a camera still easing in.
  EXPECT_NEAR(camera.z, target.z + game.Round()->player->transform().position().z, 0.3f);
}

TEST(GlassBridgeEmpty, BridgeWithNoRanksStillJumpsToTheFarPlatformAndClears) {
  GlassBridgeGame game;
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  // Done after the stage is assembled and before the tap that starts play, so the round begins
  // with an empty list and has no pane to wait for.
  game.Round()->footHoldRankParent->footHoldRanks.clear();
  game.Tap(gametest::GameTestWorld::kFreeSpot);
  // Waits for either ending, so a wrong one is reported by the next check and not as a timeout.
  ASSERT_TRUE(game.RunUntil([&] { return game.InScene(SceneName::LevelClear) || game.InScene(SceneName::Fail); }, 60 * 15));
  EXPECT_TRUE(game.InScene(SceneName::LevelClear));
  EXPECT_NEAR(game.Round()->player->transform().position().z, game.Round()->lastJumpTr->position().z, 1e-3f);
}

TEST(GlassBridgeBot, WithTheHintTheBotTapsTheGlowingPanesAndCrosses) {
  GlassBridgeGame game(5);
  // The bot has a seed of its own, apart from the one that draws the bridge. It also makes the
  // starting tap, so the test does not call StartPlay.
  marudo::Bot& bot = marudo::Bot::Attach(game.world().scene(), game.world().script(), 11);
  bot.SetPrintResults(false);
  ASSERT_TRUE(game.RunUntil([&] { return game.InScene(SceneName::InGame_GlassBridge); }, 60 * 10));
  // Given once the round's scene has begun and before the run is over, so that the bot has glowing
  // panes to go by.
  marudo::UIManager::Instance()->panel_boosterRV->WhenSuccessBoosterRV(marudo::RVTypeName::BoosterRv_GlassBridgeHint);
  ASSERT_TRUE(game.RunUntil([&] { return !bot.results().empty(); }, 60 * 30));
  EXPECT_TRUE(bot.results().front().cleared);
}

TEST(GlassBridgeBot, WithoutTheHintTheBotGuessesAndSometimesFalls) {
  int clears = 0;  // one in eight on a bridge of three ranks
  int fails = 0;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    GlassBridgeGame game(static_cast<int>(seed));
    marudo::Bot& bot = marudo::Bot::Attach(game.world().scene(), game.world().script(), seed);
    bot.SetPrintResults(false);
    ASSERT_TRUE(game.RunUntil([&] { return !bot.results().empty(); }, 60 * 40)) << "seed " << seed;
    // The bot must at least choose a pane on the first rank. Without this check, a run in which
    // its taps hit nothing could pass for a wrong guess.
    EXPECT_TRUE(game.Rank(0).isCleared) << "seed " << seed << ": the bot's tap chose no pane";
    (bot.results().front().cleared ? clears : fails) += 1;
  }
  // With a one in eight chance for each run, six clears in a row would come up about once in
  // 262144 tries, so at least one fall is a fair demand.
  EXPECT_GT(fails, 0);
}

}  // namespace
}  // namespace glassbridgetest
