// The dalgona round played through the shipped scene: choosing a shape, the needle's relative
// travel, what a touch-down, a held touch and a release do, the hot needle, and the clear and
// fail endings with the devil.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "game/contestants/human.h"
#include "game/contestants/skin_names.h"
#include "game/flow/scene_plan.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"
#include "tests/game/rounds/dalgona/dalgona_game.h"

namespace dalgonatest {
namespace {

using marudo::DalgonaPartTypeName;
using marudo::DalgonaRound;
using marudo::SceneName;
using marudo::StepName_Dalgona;

// Plays the dalgona round in the running game, from the first tap to the clear or fail scene, and
// checks its state after scripted finger input. A test reaches the shape choice or the carving,
// queues presses, moves and releases on the world's script, then steps frames so that the round
// can act on them before anything is read. The order matters: FingerOver works from the touch-down
// the round recorded, so a press and its frames must come before a move. The helpers pick a piece
// to hold the needle over, switch the hot needle's plan and count outline pieces taken out of
// play.
class DalgonaRoundTest : public ::testing::Test {
 protected:
  engine::Vector3 NeedlePosition() const { return game.Round()->Needle()->transform().position(); }
  engine::Vector3 Spawn() const { return game.Round()->dalgonaSpawnPosTr->position(); }

  // The shape piece farthest inside (from every outline piece), so the needle over it
  // touches nothing else.
  marudo::DalgonaPiece& DeepInsidePiece() {
    // Takes the largest of the smallest distances. An inside piece 0.3 and 0.1 from two outline
    // pieces scores 0.1; one 0.2 and 0.25 away scores 0.2 and wins.
    marudo::DalgonaPiece* deepest = nullptr;
    // Lower than any distance, so the first inside piece is taken even if it scores zero. The
    // candy must have at least one inside piece, or there is nothing to return.
    float best = -1.0f;
    for (const auto& inside : game.Pieces(DalgonaPartTypeName::Inside)) {
      float nearest = std::numeric_limits<float>::max();
      for (const auto& line : game.Pieces(DalgonaPartTypeName::Line)) {
        nearest = std::min(nearest, (line->transform().position() - inside->transform().position()).magnitude());
      }
      // The strict comparison keeps the earlier piece on a tie, so the choice is the same on each
      // call while the pieces stay where they are.
      if (nearest > best) {
        best = nearest;
        deepest = inside.get();
      }
    }
    return *deepest;
  }
  // Writes the plan's flag directly instead of going through a purchase. The UI manager must
  // already exist, so call it once the scene is running, and step a frame before reading the
  // effect.
  void SetHotNeedle(bool on) {
    marudo::UIManager* ui = marudo::UIManager::Instance();
    ui->panel_boosterRV->GetBoosterRVPlan(marudo::RVTypeName::BoosterRv_HotNeedle)->isActivated = on;
  }
  // Pieces taken out of play stay in the list with isExcludeInGame set, so this count can be
  // compared with the size of the list.
  int ExcludedLines() const {
    int count = 0;
    for (const auto& line : game.Pieces(DalgonaPartTypeName::Line)) count += line->isExcludeInGame ? 1 : 0;
    return count;
  }

  // The test framework builds a new fixture for each test, so each one starts from a newly
  // launched game and leaves no booster or worn piece to the next.
  DalgonaGame game;
};

TEST_F(DalgonaRoundTest, TheChoiceShowsOneButtonPerShapeInATwoByTwoGrid) {
  ASSERT_TRUE(game.ReachChoice());
  EXPECT_EQ(game.Round()->nowStepName, StepName_Dalgona::SelectUI);
  const auto& buttons = game.Round()->ManualPanel()->dalgonaSelectBtns;
  ASSERT_EQ(buttons.size(), 4u);
  // The cast is unchecked: it relies on the buttons being UI objects whose transform is a
  // RectTransform. Buttons 0 and 3 are opposite corners, so their mirrored positions fix the
  // grid's centre and its spacing of 400 by 564.
  const engine::Vector2 leaf = static_cast<const engine::RectTransform&>(buttons[0]->transform()).anchoredPosition();
  const engine::Vector2 cup = static_cast<const engine::RectTransform&>(buttons[3]->transform()).anchoredPosition();
  EXPECT_EQ(buttons[0]->nowDalgonaPlan->dalgonaShapeName, marudo::DalgonaShapeName::Leaf);
  EXPECT_EQ(buttons[3]->nowDalgonaPlan->dalgonaShapeName, marudo::DalgonaShapeName::Cup);
  EXPECT_FLOAT_EQ(leaf.x, -200.0f);
  EXPECT_FLOAT_EQ(leaf.y, 282.0f);
  EXPECT_FLOAT_EQ(cup.x, 200.0f);
  EXPECT_FLOAT_EQ(cup.y, -282.0f);
}

TEST_F(DalgonaRoundTest, AChosenShapeIsCarvedFromItsOwnTemplate) {
  // House is not the default shape of ReachCarving, so a round that ignored the choice and took
  // Rectangle would be caught here.
  ASSERT_TRUE(game.ReachCarving(marudo::DalgonaShapeName::House));
  EXPECT_EQ(game.Round()->nowStepName, StepName_Dalgona::DalgonaCarving);
  EXPECT_EQ(game.Round()->nowDalgonaPlan->dalgonaShapeName, marudo::DalgonaShapeName::House);
  EXPECT_EQ(game.Candy().gameObject().name(), "Dalgona_House(Clone)");
  EXPECT_TRUE(game.Round()->dalgonaSpawnPosTr->gameObject().activeSelf());
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, static_cast<int>(StepName_Dalgona::DalgonaCarving));
}

TEST_F(DalgonaRoundTest, ATouchDownFrameMovesAndCarvesNothing) {
  ASSERT_TRUE(game.ReachCarving());
  // Lets the needle come to rest first, so that a change seen after the press can be put down to
  // the press.
  game.world().Frames(30);
  const engine::Vector3 before = NeedlePosition();
  const float lineHp = game.Pieces(DalgonaPartTypeName::Line)[0]->hpPerone;
  game.world().script().Press({100.0f, 100.0f});
  // Exactly one frame: on a second one the finger would count as held, and holding lowers the
  // needle.
  game.world().Frame();
  EXPECT_NEAR(game.Round()->previousMousePos.x, 100.0f, 1e-3f);
  EXPECT_NEAR((NeedlePosition() - before).magnitude(), 0.0f, 1e-4f);
  EXPECT_EQ(game.Round()->nowToolsParent->targetPos.y, before.y) << "only holding lowers the needle";
  EXPECT_FLOAT_EQ(game.Pieces(DalgonaPartTypeName::Line)[0]->hpPerone, lineHp);
}

TEST_F(DalgonaRoundTest, FingerTravelIsRelativeAndKeepsToTheSquareAboutTheCandy) {
  ASSERT_TRUE(game.ReachCarving());
  game.world().script().Press(DalgonaGame::kCentre);
  // The first frame records the touch-down and the second counts as holding. The start position
  // read next is the base that later travel is added to.
  game.world().Frames(2);
  const engine::Vector3 down = game.Round()->previousToolsParentPos;
  game.world().script().Move(DalgonaGame::kCentre + engine::Vector2(-100.0f, 50.0f));
  game.world().Frame();
  // Travel is a thousandth of a unit per pixel: 100 pixels left gives -0.1 in x, and 50 pixels up
  // gives +0.05 in z. The target is read rather than the needle itself, which takes frames to get
  // there.
  EXPECT_NEAR(game.Round()->nowToolsParent->targetPos.x, down.x - 0.1f, 1e-4f);
  EXPECT_NEAR(game.Round()->nowToolsParent->targetPos.z, down.z + 0.05f, 1e-4f);
  EXPECT_FLOAT_EQ(game.Round()->nowToolsParent->targetPos.y, game.Round()->ToolsParentHeightMin());
  game.world().script().Release();
  // The release needs a frame of its own, so that the next press is taken as a new touch-down with
  // a new starting point.
  game.world().Frame();
  game.world().script().Press({10.0f, 10.0f});
  game.world().Frames(2);
  // 600 pixels across and 1320 up would ask for 0.6 and 1.32 units of travel. Both targets are
  // expected to stop at the half range from the spawn point.
  game.world().script().Move({610.0f, 1330.0f});
  game.world().Frame();
  EXPECT_NEAR(game.Round()->nowToolsParent->targetPos.x, Spawn().x + DalgonaRound::kTravelHalfRange, 1e-4f);
  EXPECT_NEAR(game.Round()->nowToolsParent->targetPos.z, Spawn().z + DalgonaRound::kTravelHalfRange, 1e-4f);
}

TEST_F(DalgonaRoundTest, ReleasingLiftsTheNeedleWithoutMovingItSideways) {
  ASSERT_TRUE(game.ReachCarving());
  game.HoldNeedleOver(Spawn() + engine::Vector3(0.1f, 0.0f, 0.0f), 40);
  const engine::Vector3 held = game.Round()->nowToolsParent->transform().position();
  game.world().script().Release();
  game.world().Frame();
  const engine::Vector3 target = game.Round()->nowToolsParent->targetPos;
  EXPECT_FLOAT_EQ(target.y, game.Round()->ToolsParentHeightMax());
  // The needle was held 0.1 to the side of the spawn point, so a tolerance of 0.02 still catches a
  // release that sends it back to the centre.
  EXPECT_NEAR(target.x, held.x, 0.02f);
  EXPECT_NEAR(target.z, held.z, 0.02f);
}

TEST_F(DalgonaRoundTest, RestingOnTheShapeBreaksItAndTheRoundIsLost) {
  ASSERT_TRUE(game.ReachCarving());
  marudo::DalgonaPiece& inside = DeepInsidePiece();
  // Five seconds at 60 frames a second, long enough to wear the piece through without the booster.
  game.HoldNeedleOver(inside.transform().position(), 60 * 5);
  EXPECT_TRUE(inside.isExcludeInGame);
  EXPECT_TRUE(game.Candy().IsFail());
  ASSERT_TRUE(game.RunUntil([&] { return game.Round()->nowStepName == StepName_Dalgona::BeforeFail; }, 600));
  // Every outline piece left shrinks away before the fail performance.
  EXPECT_EQ(ExcludedLines(), static_cast<int>(game.Pieces(DalgonaPartTypeName::Line).size()));
  const marudo::Human* devil = game.Round()->enemy->human();
  // Must be fatal, because the next check dereferences the devil.
  ASSERT_NE(devil, nullptr);
  EXPECT_NE(devil->GetHumanEquipPlan(marudo::SkinTypeName::Weapon)->nowEquipedSkinObj.get(), nullptr) << "the devil holds its hammer";
  EXPECT_TRUE(game.RunUntil([&] { return game.InScene(SceneName::Fail); }, 600));
}

TEST_F(DalgonaRoundTest, TheHotNeedleWearsTheOutlineButNeverTheShape) {
  ASSERT_TRUE(game.ReachCarving());
  SetHotNeedle(true);
  marudo::DalgonaPiece& inside = DeepInsidePiece();
  const float hp = inside.hpPerone;
  // One second longer than the hold that breaks the same kind of piece without the booster, so
  // unchanged health is not just a matter of too little time.
  game.HoldNeedleOver(inside.transform().position(), 60 * 6);
  EXPECT_FLOAT_EQ(inside.hpPerone, hp);
  EXPECT_FALSE(game.Candy().IsFail());
  EXPECT_FLOAT_EQ(game.Round()->AimMarker()->transform().localScale().x, DalgonaRound::kHotNeedleRadius);
  const auto& material = game.Round()->NeedleBody()->GetComponentsInChildren<engine::MeshRenderer>()[0]->sharedMaterial();
  EXPECT_FLOAT_EQ(material->GetFloat("_HotNeedlePerone"), 1.0f);

  const engine::Ref<marudo::DalgonaPiece> line = game.Pieces(DalgonaPartTypeName::Line)[0];
  // No new press is needed: the finger is still down from the hold, and FingerOver measures from
  // that same recorded touch-down.
  game.world().script().Move(game.FingerOver(line->transform().position()));
  EXPECT_TRUE(game.RunUntil([&] { return line->isExcludeInGame; }, 120));
}

TEST_F(DalgonaRoundTest, BuyingTheHotNeedleMidCarvingTakesEffectOnTheNextFrame) {
  ASSERT_TRUE(game.ReachCarving());
  game.world().Frame();
  EXPECT_FLOAT_EQ(game.Round()->AimMarker()->transform().localScale().x, DalgonaRound::kNeedleRadius);
  SetHotNeedle(true);
  game.world().Frame();
  EXPECT_FLOAT_EQ(game.Round()->AimMarker()->transform().localScale().x, DalgonaRound::kHotNeedleRadius);
  // Switching the flag off must bring the normal radius back, which shows that the round follows
  // the flag during carving and does not fix the radius at the start.
  SetHotNeedle(false);
  game.world().Frame();
  EXPECT_FLOAT_EQ(game.Round()->AimMarker()->transform().localScale().x, DalgonaRound::kNeedleRadius);
}

// Each case sets one of the two flags. With both false the test would send no input and pass
// without checking anything.
struct StrayCase {
  const char* name;
  // Sent after the first finger is down over the shape.
  bool secondFinger;
  bool offScreen;
};

class StrayInput : public DalgonaRoundTest, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(StrayInput, WearsNothing) {
  const StrayCase& c = GetParam();
  ASSERT_TRUE(game.ReachCarving());
  game.world().Frames(40);
  // Drops what was logged on the way to carving, so the error count at the end covers the stray
  // input alone.
  game.world().log().Clear();
  if (c.secondFinger) {
    // A second finger on the candy's outline while the first is not down.
    game.world().script().Press(DalgonaGame::kCentre, 1);
    game.world().Frames(2);
    game.world().script().Move(DalgonaGame::kCentre + engine::Vector2(80.0f, 80.0f), 1);
    game.world().Frames(120);
    game.world().script().Release(1);
  } else if (c.offScreen) {
    // Down, and at once dragged off the screen where the candy's outline would be.
    game.world().script().Press({600.0f, 672.0f});
    game.world().script().Move({-400.0f, 672.0f});
    game.world().Frames(120);
  }
  int worn = 0;
  for (const auto& piece : game.Candy().GetAllDalgonaPieces()) {
    // Each piece is compared with the starting health of its own part type, so the check holds
    // even if the types start with different values.
    worn += piece->hpPerone < marudo::DalgonaPiece::StartingHp(piece->dalgonaPartTypeName) ? 1 : 0;
  }
  EXPECT_EQ(worn, 0);
  EXPECT_EQ(game.world().log().Messages(engine::LogType::Error).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Dalgona, StrayInput,
                         ::testing::Values(StrayCase{"ASecondFinger", true, false}, StrayCase{"ADragOffTheScreen", false, true}),
                         [](const ::testing::TestParamInfo<StrayCase>& info) { return std::string(info.param.name); });

TEST_F(DalgonaRoundTest, AnOutlineAllGoneFloatsTheShapeAndClearsTheRound) {
  ASSERT_TRUE(game.ReachCarving());
  // A steady hand, as the bot's: every outline piece in turn.
  game.PressWithRoom();
  for (const auto& line : game.Pieces(DalgonaPartTypeName::Line)) {
    // The needle can wear out neighbours on its way, so pieces already gone are skipped. Once the
    // round leaves carving, the rest of the loop does nothing.
    if (game.Round()->nowStepName != StepName_Dalgona::DalgonaCarving || line->isExcludeInGame) continue;
    game.world().script().Move(game.FingerOver(line->transform().position()));
    // The result is not checked: a piece that outlasts its two seconds is left behind, and the
    // success check after the loop decides.
    game.RunUntil([&] { return line->isExcludeInGame || game.Round()->nowStepName != StepName_Dalgona::DalgonaCarving; }, 120);
  }
  EXPECT_TRUE(game.Candy().IsSuccess());
  EXPECT_FALSE(game.Candy().IsFail());
  ASSERT_TRUE(game.RunUntil([&] { return game.Round()->nowStepName == StepName_Dalgona::BeforeClear; }, 600));
  EXPECT_TRUE(game.RunUntil([&] { return game.InScene(SceneName::LevelClear); }, 600));
  // Read after the clear scene is reached, when the shape has finished rising to the floating
  // point.
  const engine::Vector3 shape = game.Candy().GetDalgonaParents(DalgonaPartTypeName::Inside)->transform().position();
  EXPECT_NEAR((shape - game.Round()->dalgonaFloatingPosTr->position()).magnitude(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace dalgonatest
