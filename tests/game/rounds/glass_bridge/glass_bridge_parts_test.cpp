// The bridge's parts on their own: the rank's draw and colours, the authoring bakes, the
// shattering of a pane, and the stage-data faults reported at assembly.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/rounds/glass_bridge/glass_bridge_stage.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/glass_bridge/foot_hold.h"
#include "game/rounds/glass_bridge/foot_hold_break.h"
#include "game/rounds/glass_bridge/foot_hold_rank.h"
#include "game/rounds/glass_bridge/foot_hold_rank_parent.h"
#include "game/rounds/glass_bridge/glass_bridge_round.h"
#include "tests/support/test_world.h"

namespace {

using marudo::FootHold;
using marudo::FootHoldRank;

// Checks the bridge's building blocks in a small world that holds a stage manager and physics,
// without playing the game. SetUp gives the stage manager the foothold and break templates before
// any rank is baked; the tests then colour, draw or break the footholds by calling them directly.
// Physics runs as a system of the world's loop, so shards move when frames are stepped. The
// stage-data tests instead build the whole stage, spoil one field and follow the fault from the
// round's own list to the error log.
class GlassBridgePartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.loop().AddSystem(&physics);
    stages = &world.scene().CreateObject("StageManager").AddComponent<marudo::StageManager>();
    stages->footHoldTemplate = content::FootHoldTemplate();
    stages->footHoldBreakTemplate = content::FootHoldBreakTemplate();
  }

  // The loop was given the address of the physics member. Members are destroyed in reverse order,
  // so physics goes before the world, and without this call the loop would be left holding a
  // dangling pointer.
  void TearDown() override { world.loop().RemoveSystem(&physics); }

  // A rank baked from the foothold template.
  FootHoldRank& MakeRank() {
    FootHoldRank& rank = world.scene().CreateObject("Rank").AddComponent<FootHoldRank>();
    rank.Bake();
    // The scene owns the rank, so the reference stays good after this method returns, for as long
    // as the test's world keeps the object.
    return rank;
  }

  int Count(const std::vector<engine::Ref<engine::GameObject>>& fragments, bool active) {
    int n = 0;
    // Reads each fragment's own flag, so a hidden parent would not change the count.
    for (const auto& fragment : fragments) n += fragment->activeSelf() == active ? 1 : 0;
    return n;
  }

  testsupport::TestWorld world;
  engine::PhysicsWorld physics;
  marudo::StageManager* stages = nullptr;
};

TEST_F(GlassBridgePartsTest, BakeMakesALeftAndARightFootHoldWithTriggersFittedToTheirPanes) {
  FootHoldRank& rank = MakeRank();
  ASSERT_EQ(rank.footHolds.size(), 2u);
  EXPECT_EQ(rank.footHolds[0]->gameObject().name(), "FootHold_Left");
  // Left lies on the positive x side and right on the negative, mirrored about the middle of the
  // rank.
  EXPECT_FLOAT_EQ(rank.footHolds[0]->transform().localPosition().x, 1.982868f);
  EXPECT_EQ(rank.footHolds[1]->gameObject().name(), "FootHold_Right");
  EXPECT_FLOAT_EQ(rank.footHolds[1]->transform().localPosition().x, -1.982868f);
  for (const auto& footHold : rank.footHolds) {
    const engine::BoxCollider* trigger = footHold->thisCol.get();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_EQ(footHold->GetComponents<engine::Collider>().size(), 1u);  // the old one replaced
    EXPECT_NEAR(trigger->size().x, content::kGlassPaneSide, 1e-4f);
    EXPECT_NEAR(trigger->size().y, content::kGlassPaneThickness, 1e-4f);
    // The centre sits half a thickness below the origin, so the box runs from minus one thickness
    // up to zero and its top is level with the foothold's origin.
    EXPECT_NEAR(trigger->center().y, -content::kGlassPaneThickness * 0.5f, 1e-4f);
  }
  rank.Bake();  // again: the old footholds go
  // A frame is stepped before counting, so that removals put off until the frame's end are done.
  // Two children then mean that the second bake replaced the first pair and did not add to it.
  world.Frame();
  EXPECT_EQ(rank.transform().childCount(), 2);
}

TEST_F(GlassBridgePartsTest, RankTakesItsColourByNumberModuloTheListAndDarkIsHalfOfEveryChannel) {
  FootHoldRank& rank = MakeRank();
  const std::vector<engine::Color> colors{engine::Color(1.0f, 0.0f, 0.0f, 1.0f), engine::Color(0.2f, 0.4f, 0.8f, 0.6f)};
  // With two colours in the list, rank 3 takes index 3 % 2 = 1. Halving (0.2, 0.4, 0.8, 0.6) gives
  // the dark colour (0.1, 0.2, 0.4, 0.3), so alpha is halved as well.
  rank.InitializeFootHoldRank(3, colors);
  EXPECT_EQ(rank.rankNumber, 3);
  for (const auto& footHold : rank.footHolds) {
    EXPECT_EQ(footHold->Material()->color(), colors[1]);
    EXPECT_EQ(footHold->Material()->GetColor(FootHold::kDarkColorProperty), engine::Color(0.1f, 0.2f, 0.4f, 0.3f));
  }
  // Each pane colours its own copy of the material.
  EXPECT_NE(rank.footHolds[0]->Material(), rank.footHolds[1]->Material());
}

TEST_F(GlassBridgePartsTest, StrongSideIsAFairCoinOfTheSeededGenerator) {
  FootHoldRank& rank = MakeRank();
  const std::vector<engine::Color> colors{engine::Color::white};
  std::map<int, int> sides;
  engine::Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 400; ++i) {
    // Initializing the same rank again draws a new strong side each time, so one rank is enough
    // for all 400 draws.
    rank.InitializeFootHoldRank(i, colors);
    ++sides[rank.strongFootHoldIndex];
    if (i < 20) first.push_back(rank.strongFootHoldIndex);
    ASSERT_EQ(rank.StrongFootHold(), rank.footHolds[static_cast<std::size_t>(rank.strongFootHoldIndex)].get());
    // The index is 0 or 1, so 1 minus it gives the other pane: strong 0 means weak 1.
    ASSERT_EQ(rank.WeakFootHold(), rank.footHolds[static_cast<std::size_t>(1 - rank.strongFootHoldIndex)].get());
  }
  // A fair coin gives about 200 of each with a standard deviation of 10, so 160 is four deviations
  // below. The fixed seed makes the result the same on each run.
  EXPECT_GT(sides[0], 160);
  EXPECT_GT(sides[1], 160);
  // The same seed must give the same sides again. This holds while both loops draw in the same way
  // after seeding, so a draw added to one of them alone would break the match.
  engine::Random::InitState(42);
  for (int i = 0; i < 20; ++i) {
    rank.InitializeFootHoldRank(i, colors);
    EXPECT_EQ(rank.strongFootHoldIndex, first[static_cast<std::size_t>(i)]) << i;
  }
}

TEST_F(GlassBridgePartsTest, NormalBreakKeepsAboutHalfTheFragmentsFallingAndHappensOnce) {
  FootHoldRank& rank = MakeRank();
  FootHold& footHold = *rank.footHolds[0];
  // Taken before the break, to be compared with what the shards wear afterwards.
  const std::shared_ptr<engine::Material> glass = footHold.Material();
  footHold.BreakFootHold(marudo::ShatteredType::Normal);
  ASSERT_TRUE(footHold.IsBroken());
  marudo::FootHoldBreak* broken = footHold.GetComponentInChildren<marudo::FootHoldBreak>(true);
  ASSERT_NE(broken, nullptr);
  ASSERT_GE(broken->fragments.size(), 16u);
  const int kept = Count(broken->fragments, true);
  // No seed is set in this test, so the exact number is left open. The two bounds require that
  // some shards are kept and some are hidden.
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, static_cast<int>(broken->fragments.size()));
  for (const auto& fragment : broken->fragments) {
    // A body goes with being active: kept shards have one and can fall, hidden ones have none. The
    // collider is expected on both kinds.
    EXPECT_EQ(fragment->GetComponent<engine::Rigidbody>() != nullptr, fragment->activeSelf());
    EXPECT_NE(fragment->GetComponent<engine::BoxCollider>(), nullptr);
    // Every shard shows the pane's own material, cracks and colour included.
    EXPECT_EQ(fragment->GetComponent<engine::Renderer>()->sharedMaterial(), glass);
  }
  // Further calls, on the break object or through the foothold, must change nothing: the kept
  // count stays the same and no second break object appears.
  broken->Shattered();
  broken->ShatteredExpolsive();
  EXPECT_EQ(Count(broken->fragments, true), kept);
  footHold.BreakFootHold(marudo::ShatteredType::Explosive);
  EXPECT_EQ(footHold.GetComponentsInChildren<marudo::FootHoldBreak>(true).size(), 1u);
}

TEST_F(GlassBridgePartsTest, FragmentsOfANormalBreakFlyOutwardsAndUp) {
  FootHold& footHold = *MakeRank().footHolds[1];
  footHold.BreakFootHold(marudo::ShatteredType::Normal);
  marudo::FootHoldBreak* broken = footHold.GetComponentInChildren<marudo::FootHoldBreak>(true);
  ASSERT_NE(broken, nullptr);
  const engine::Vector3 centre = broken->transform().position();
  // Recorded before any frame runs, in the order of the fragments, so that index i means the same
  // shard in both lists.
  const std::vector<engine::Vector3> before = [&] {
    std::vector<engine::Vector3> at;
    for (const auto& fragment : broken->fragments) at.push_back(fragment->transform().position());
    return at;
  }();
  // Kept short so that gravity has little time to turn the upward push into a fall.
  world.Frames(3);
  for (std::size_t i = 0; i < broken->fragments.size(); ++i) {
    const auto& fragment = broken->fragments[i];
    // Hidden shards have no body and do not move, so they would fail the checks below.
    if (!fragment->activeSelf()) continue;
    const engine::Vector3 moved = fragment->transform().position() - before[i];
    const engine::Vector3 out = before[i] - centre;
    EXPECT_GT(moved.y, 0.0f) << fragment->name();
    // The dot product of the horizontal movement and the direction from the centre is positive
    // when the shard moves away. With out = (1, 0), moving by (0.02, 0.01) gives 0.02, while
    // moving by (-0.02, 0.01) gives -0.02 and fails.
    EXPECT_GT(moved.x * out.x + moved.z * out.z, 0.0f) << fragment->name();
  }
}

TEST_F(GlassBridgePartsTest, BreakTemplateListsEveryDescendantAsAFragment) {
  engine::GameObject& broken = content::FootHoldBreakTemplate().Instantiate(world.scene());
  auto* footHoldBreak = broken.GetComponent<marudo::FootHoldBreak>();
  ASSERT_NE(footHoldBreak, nullptr);
  // Placed under a fragment and not under the root, so a bake that looked at direct children alone
  // would miss it.
  engine::GameObject& extra = world.scene().CreateObject("Splinter", &footHoldBreak->fragments.front()->transform());
  footHoldBreak->Bake();
  // childCount covers direct children, and the splinter one level down accounts for the extra one.
  EXPECT_EQ(footHoldBreak->fragments.size(), static_cast<std::size_t>(broken.transform().childCount()) + 1);
  EXPECT_NE(std::find(footHoldBreak->fragments.begin(), footHoldBreak->fragments.end(), engine::Ref<engine::GameObject>(&extra)),
            footHoldBreak->fragments.end());
  // The root carries the break component and must not be listed as a shard of itself.
  EXPECT_EQ(std::find(footHoldBreak->fragments.begin(), footHoldBreak->fragments.end(), engine::Ref<engine::GameObject>(&broken)),
            footHoldBreak->fragments.end());
}

// Designer data faults: each reported once, naming the field to fix.
struct FaultCase {
  const char* name;
  // Must cause a single fault, because the test expects a list of exactly one. Lambdas passed here
  // cannot capture, since this is a plain function pointer.
  void (*spoil)(marudo::GlassBridgeRound&, testsupport::TestWorld&);
  const char* field;
};

class StageDataFaults : public GlassBridgePartsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(StageDataFaults, AreReportedWhenTheStageIsAssembledNamingTheField) {
  engine::GameObject& stage = content::GlassBridgeStageTemplate().Instantiate(world.scene());
  auto& round = *stage.GetComponent<marudo::GlassBridgeRound>();
  // The stage must start without faults, so that the one found later comes from the spoiling.
  EXPECT_TRUE(round.StageDataFaults().empty());
  GetParam().spoil(round, world);
  const std::vector<std::string> faults = round.StageDataFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults.front().find(GetParam().field), std::string::npos) << faults.front();
  round.InitializeRound();
  bool logged = false;
  // Looks for the exact text among the logged errors. Other errors may be logged too without
  // failing the test.
  for (const std::string& error : world.log().Messages(engine::LogType::Error)) logged |= error == faults.front();
  EXPECT_TRUE(logged);
}

INSTANTIATE_TEST_SUITE_P(
    GlassBridge, StageDataFaults,
    ::testing::Values(FaultCase{"RankWithOneFootHold",
                                [](marudo::GlassBridgeRound& r, testsupport::TestWorld&) {
                                  // Leaves the second rank with one foothold, so the message has
                                  // to name the right index as well as the field.
                                  r.footHoldRankParent->footHoldRanks[1]->footHolds.pop_back();
                                },
                                "footHoldRanks[1].footHolds"},
                      FaultCase{"NoFarPlatform", [](marudo::GlassBridgeRound& r, testsupport::TestWorld&) { r.lastJumpTr.reset(); },
                                "lastJumpTr"},
                      FaultCase{"NoRankColours",
                                [](marudo::GlassBridgeRound& r, testsupport::TestWorld&) { r.footHoldRankColors.clear(); },
                                "footHoldRankColors"},
                      FaultCase{"NoBridge",
                                [](marudo::GlassBridgeRound& r, testsupport::TestWorld&) { r.footHoldRankParent.reset(); },
                                "footHoldRankParent"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
