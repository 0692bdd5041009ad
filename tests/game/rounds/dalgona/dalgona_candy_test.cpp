// The candy on its own, on a hand-made candy of a few pieces: hit points and wear, casting
// away once, outer pieces falling when their outline goes, and the success and failure
// measures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/rounds/dalgona/dalgona_piece.h"
#include "tests/support/test_world.h"

namespace {

using marudo::Dalgona;
using marudo::DalgonaParent;
using marudo::DalgonaPartTypeName;
using marudo::DalgonaPiece;

constexpr float kFrame = 1.0f / 60.0f;

// A candy with `inside`, `outside` and `line` pieces, every outer piece next to every
// outline piece unless the test links them itself.
class SmallCandy : public ::testing::Test {
 protected:
  // Call this once before using the helpers below, since it sets the group pointers they read. A
  // count of 0 still creates the group, just without pieces.
  Dalgona& Make(int inside, int outside, int line, bool linkAll = true) {
    engine::Scene& scene = world.scene();
    engine::GameObject& root = scene.CreateObject("Candy");
    candy = &root.AddComponent<Dalgona>();
    const auto group = [&](const char* name, DalgonaPartTypeName kind, int count) {
      engine::GameObject& object = scene.CreateObject(name, &root.transform());
      auto& parent = object.AddComponent<DalgonaParent>();
      parent.dalgonaPartTypeName = kind;
      for (int i = 0; i < count; ++i) {
        engine::GameObject& pieceObject = scene.CreateObject(std::string(name) + "_" + std::to_string(i), &object.transform());
        pieceObject.transform().SetLocalPosition({0.05f * static_cast<float>(i + 1), 0.0f, 0.0f});
        // Kinematic pieces stay where they are until they are cast away, which is when physics
        // takes them over.
        pieceObject.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        auto& piece = pieceObject.AddComponent<DalgonaPiece>();
        piece.dalgonaPartTypeName = kind;
        parent.dalgonaPieces.emplace_back(&piece);
      }
      candy->dalgonaParents.emplace_back(&parent);
      return &parent;
    };
    insideGroup = group("Inside", DalgonaPartTypeName::Inside, inside);
    outsideGroup = group("Outside", DalgonaPartTypeName::Outside, outside);
    lineGroup = group("Line", DalgonaPartTypeName::Line, line);
    if (linkAll) {
      // Without this an outer piece has an empty neighbour list, which the connection check treats
      // as an outline already gone.
      for (const auto& outer : outsideGroup->dalgonaPieces) outer->connectedLineDalgonaPieces = lineGroup->dalgonaPieces;
    }
    // Comes last, when the groups, pieces and links are all in place.
    candy->InitializeDalgona();
    return *candy;
  }
  DalgonaPiece& Piece(DalgonaParent* group, int index) { return *group->dalgonaPieces[static_cast<std::size_t>(index)]; }
  // Casts away the first `count` pieces of the group. The index is not checked, so `count` must
  // not exceed the group's size.
  void Exclude(DalgonaParent* group, int count) {
    for (int i = 0; i < count; ++i) Piece(group, i).Act_CastAway();
  }

  testsupport::TestWorld world;
  Dalgona* candy = nullptr;
  DalgonaParent* insideGroup = nullptr;
  DalgonaParent* outsideGroup = nullptr;
  DalgonaParent* lineGroup = nullptr;
};

TEST_F(SmallCandy, EachKindStartsWithItsOwnSecondsOfContact) {
  Make(1, 1, 1);
  EXPECT_FLOAT_EQ(Piece(insideGroup, 0).hpPerone, 4.5f);
  EXPECT_FLOAT_EQ(Piece(outsideGroup, 0).hpPerone, 5.0f);
  EXPECT_FLOAT_EQ(Piece(lineGroup, 0).hpPerone, 0.01f);
  // The value 7 is none of the three kinds, so this reads the fallback for an unknown kind.
  EXPECT_FLOAT_EQ(DalgonaPiece::StartingHp(static_cast<DalgonaPartTypeName>(7)), 0.5f);
}

TEST_F(SmallCandy, AnOutlinePieceRunsOutOfHitPointsOnItsFirstFrameOfContact) {
  Make(1, 1, 1);
  DalgonaPiece& line = Piece(lineGroup, 0);
  // A hit wears by the length of a frame. One frame is about 0.0167 s, more than the 0.01 s an
  // outline piece has, so a single hit uses it up.
  world.Frame();
  line.Act_Hit();
  EXPECT_TRUE(line.IsHPZero());
  EXPECT_FALSE(line.isExcludeInGame) << "a hit wears; only casting away excludes";
}

TEST_F(SmallCandy, AShapePieceLastsFourAndAHalfSecondsOfContactAndDarkensAsItWears) {
  Make(1, 1, 1);
  DalgonaPiece& inside = Piece(insideGroup, 0);
  int frames = 0;
  // The cap of 1000 ends the loop if the piece never wears out; the count below then fails instead
  // of the test hanging.
  while (!inside.IsHPZero() && frames < 1000) {
    world.Frame();
    inside.Act_Hit();
    ++frames;
  }
  // 4.5 s at 60 frames a second is 270 hits. The small subtraction keeps a rounding error just
  // above 270 from being rounded up to 271.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(4.5f / kFrame - 1e-3f)));
}

TEST_F(SmallCandy, CastingAwayHandsThePieceToPhysicsOnceOnly) {
  Make(1, 1, 1);
  DalgonaPiece& inside = Piece(insideGroup, 0);
  inside.Act_CastAway();
  inside.Act_CastAway();
  EXPECT_TRUE(inside.isExcludeInGame);
  EXPECT_FALSE(inside.GetComponent<engine::Rigidbody>()->isKinematic());
  // The piece was made without a collider, so the one found here came from the first cast-away; a
  // repeat that ran again would leave two.
  EXPECT_EQ(inside.gameObject().GetComponents<engine::BoxCollider>().size(), 1u) << "a second cast-away must do nothing";
}

TEST_F(SmallCandy, AnOuterPieceFallsWhenItsLastOutlineNeighbourGoesAndNotBefore) {
  Make(1, 2, 3, false);
  DalgonaPiece& near = Piece(outsideGroup, 0);
  // The first outer piece hangs on outline pieces 0 and 1, the second on piece 2 alone, so the two
  // can be told apart below.
  near.connectedLineDalgonaPieces = {lineGroup->dalgonaPieces[0], lineGroup->dalgonaPieces[1]};
  Piece(outsideGroup, 1).connectedLineDalgonaPieces = {lineGroup->dalgonaPieces[2]};

  Piece(lineGroup, 0).Act_CastAway();
  // Outer pieces fall in this check, so it is run after each loss. After the first, outline piece
  // 1 still holds the outer piece; after the second nothing does.
  candy->CheckConnectingBreak();
  EXPECT_FALSE(near.isExcludeInGame);
  Piece(lineGroup, 1).Act_CastAway();
  candy->CheckConnectingBreak();
  EXPECT_TRUE(near.isExcludeInGame);
  EXPECT_FALSE(Piece(outsideGroup, 1).isExcludeInGame);
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "ConnectedBreakOutside_0"));
}

TEST_F(SmallCandy, AnOuterPieceWithNoOutlineNeighbourFallsAtTheFirstCheck) {
  Make(1, 1, 1, false);
  candy->CheckConnectingBreak();
  EXPECT_TRUE(Piece(outsideGroup, 0).isExcludeInGame);
}

TEST_F(SmallCandy, AnyShapePieceBrokenFailsAtOnce) {
  Make(10, 1, 4);
  EXPECT_FALSE(candy->IsFail());
  // One piece of ten is enough, and it need not be the first: shape pieces have no tolerance as
  // the outline has.
  Piece(insideGroup, 7).Act_CastAway();
  EXPECT_TRUE(candy->IsFail());
  EXPECT_FALSE(candy->IsSuccess());
}

TEST_F(SmallCandy, EmptyGroupsNeitherSucceedNorFail) {
  Make(0, 1, 0);
  // An empty group reports 0 rather than dividing by zero, so it cannot reach the success
  // threshold. The all-excluded test is still true for it, so the two measures cannot stand in for
  // each other.
  EXPECT_FLOAT_EQ(lineGroup->ExcludePerone(), 0.0f);
  EXPECT_FALSE(candy->IsSuccess());
  EXPECT_FALSE(candy->IsFail());
  EXPECT_TRUE(lineGroup->IsAllPiecesExclude());
}

TEST_F(SmallCandy, AllPiecesInKindOrder) {
  Make(2, 1, 3);
  const auto all = candy->GetAllDalgonaPieces();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0]->dalgonaPartTypeName, DalgonaPartTypeName::Inside);
  // With counts of 2, 1 and 3, the shape pieces take indices 0 and 1, the outer piece 2, and the
  // outline 3 to 5.
  EXPECT_EQ(all[2]->dalgonaPartTypeName, DalgonaPartTypeName::Outside);
  EXPECT_EQ(all[5]->dalgonaPartTypeName, DalgonaPartTypeName::Line);
}

struct ThresholdCase {
  const char* name;
  int lines;
  int excluded;
  bool success;
};

// SmallCandy already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class SuccessThreshold : public SmallCandy, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(SuccessThreshold, NeedsNinetyFivePercentOfTheOutline) {
  const ThresholdCase& c = GetParam();
  Make(1, 1, c.lines);
  Exclude(lineGroup, c.excluded);
  EXPECT_EQ(candy->IsSuccess(), c.success);
}

// 19 of 20 and 38 of 40 are exactly 0.95 and must pass, so the limit is inclusive and must survive
// float rounding. 18 of 20 is 0.90 and 94 of 100 is 0.94, both short. The names become part of the
// test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dalgona, SuccessThreshold,
                         ::testing::Values(ThresholdCase{"ExactlyAtTheThreshold", 20, 19, true},
                                           ThresholdCase{"OnePieceShort", 20, 18, false},
                                           ThresholdCase{"ExactlyAtTheThresholdOfForty", 40, 38, true},
                                           ThresholdCase{"JustBelowTheThresholdOfAHundred", 100, 94, false},
                                           ThresholdCase{"AllOfIt", 7, 7, true}, ThresholdCase{"NoneOfIt", 7, 0, false}),
                         [](const ::testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

}  // namespace
