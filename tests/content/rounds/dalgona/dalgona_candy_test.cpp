// The four shipped candy templates as the round receives them: baked once, every piece ready
// for play, the outline a band of small pieces along the shape with the outer pieces beside
// it linked to it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/content_meshes.h"
#include "content/rounds/dalgona/dalgona_candy.h"
#include "content/rounds/dalgona/dalgona_outline.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/rounds/dalgona/dalgona_piece.h"

namespace {

using marudo::DalgonaPartTypeName;
using marudo::DalgonaShapeName;

// The bake settings take this layer as a mask while a piece's object reports a plain layer number,
// so the setup and the check both derive from this one value.
constexpr int kPieceLayer = 10;

// The static is built on the first call and later calls copy it, so the materials given to the
// bake and those a test expects come from the same three objects.
marudo::DalgonaBakeSettings Settings() {
  static const marudo::DalgonaBakeSettings settings{
      .mat_dalgonaPiece_Inside = content::MakeStandardMaterial("Inside", engine::Color::white),
      .mat_dalgonaPiece_Outside = content::MakeStandardMaterial("Outside", engine::Color::white),
      .mat_dalgonaPiece_Line = content::MakeStandardMaterial("Line", engine::Color::white),
      .dalgonaPieceLayerMask = engine::LayerMask::FromLayer(kPieceLayer)};
  return settings;
}

// GoogleTest builds a new fixture for each test and shape, so five tests over four shapes give
// twenty cases, each starting with an empty prefab_.
class ShippedCandy : public ::testing::TestWithParam<DalgonaShapeName> {
 protected:
  const marudo::Dalgona& Candy() {
    // Fetched on first use and then kept in the member, which holds the prefab while a test works
    // with references into its asset.
    if (!prefab_) prefab_ = content::DalgonaTemplate(GetParam(), Settings());
    return *prefab_.Asset().GetComponent<marudo::Dalgona>();
  }
  const std::vector<engine::Ref<marudo::DalgonaPiece>>& Pieces(DalgonaPartTypeName kind) { return *Candy().GetDalgonaPieces(kind); }

 private:
  engine::Prefab prefab_;
};

TEST_P(ShippedCandy, IsBakedAndFitForPlay) {
  // DalgonaProblem answers with text, and empty text means fit for play; comparing with "" makes a
  // failure print the problem itself.
  EXPECT_EQ(marudo::Dalgona::DalgonaProblem(Candy().gameObject()), "");
  // Fatal on purpose of the indexing below: with fewer than three groups, reading [2] would run
  // past the end.
  ASSERT_EQ(Candy().dalgonaParents.size(), 3u);
  EXPECT_EQ(Candy().dalgonaParents[0]->dalgonaPartTypeName, DalgonaPartTypeName::Inside);
  EXPECT_EQ(Candy().dalgonaParents[1]->dalgonaPartTypeName, DalgonaPartTypeName::Outside);
  EXPECT_EQ(Candy().dalgonaParents[2]->dalgonaPartTypeName, DalgonaPartTypeName::Line);
  // Many small pieces: the outline in ~3 cm stretches, shape and candy as cracked toffee.
  EXPECT_GE(Pieces(DalgonaPartTypeName::Line).size(), 30u);
  EXPECT_GE(Pieces(DalgonaPartTypeName::Inside).size(), 8u);
  EXPECT_GE(Pieces(DalgonaPartTypeName::Outside).size(), 40u);
}

TEST_P(ShippedCandy, EveryPieceHasItsMaterialColliderKinematicBodyAndLayer) {
  const marudo::DalgonaBakeSettings settings = Settings();
  for (const auto& piece : Candy().GetAllDalgonaPieces()) {
    const auto& name = piece->gameObject().name();
    const auto* collider = piece->GetComponent<engine::MeshCollider>();
    // ASSERT ends the test here, since the next line dereferences the pointer.
    ASSERT_NE(collider, nullptr) << name;
    EXPECT_FALSE(collider->convex()) << name;
    const auto* body = piece->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr) << name;
    EXPECT_TRUE(body->isKinematic()) << name;
    EXPECT_EQ(piece->gameObject().layer(), kPieceLayer) << name;
    // A piece that is neither Inside nor Outside is held to the line material.
    const auto expected = piece->dalgonaPartTypeName == DalgonaPartTypeName::Inside    ? settings.mat_dalgonaPiece_Inside
                          : piece->dalgonaPartTypeName == DalgonaPartTypeName::Outside ? settings.mat_dalgonaPiece_Outside
                                                                                       : settings.mat_dalgonaPiece_Line;
    EXPECT_EQ(piece->GetComponent<engine::MeshRenderer>()->sharedMaterial(), expected) << name;
  }
}

// The signed distance is negative within the shape, positive beyond it and zero on the outline, so
// its sign sorts inner from outer pieces and its size tells how near a line piece lies.
TEST_P(ShippedCandy, TheOutlineIsABandAlongTheShapeWithTheShapeInsideIt) {
  const content::DalgonaOutline& outline = content::DalgonaOutline::Of(GetParam());
  // The candy lies flat in its local x-z plane, so height is dropped and z becomes the outline's
  // second coordinate.
  const auto at = [](const engine::Ref<marudo::DalgonaPiece>& piece) {
    const engine::Vector3 p = piece->transform().localPosition();
    return engine::Vector2(p.x, p.z);
  };
  for (const auto& line : Pieces(DalgonaPartTypeName::Line)) {
    // The absolute value lets a line piece's position fall on either side of the outline, up to
    // one line width away.
    EXPECT_LE(std::fabs(outline.SignedDistance(at(line))), content::kDalgonaLineWidth) << line->gameObject().name();
  }
  for (const auto& inside : Pieces(DalgonaPartTypeName::Inside)) EXPECT_LT(outline.SignedDistance(at(inside)), 0.0f);
  for (const auto& outside : Pieces(DalgonaPartTypeName::Outside)) EXPECT_GT(outline.SignedDistance(at(outside)), 0.0f);
}

// Links are stored on the outer pieces only, so finding a line piece's neighbours means searching
// the lists of all outer pieces for it.
TEST_P(ShippedCandy, EveryOutlinePieceHasOuterNeighboursAndOnlyOuterPiecesHaveAny) {
  for (const auto& line : Pieces(DalgonaPartTypeName::Line)) {
    bool linked = false;
    for (const auto& outside : Pieces(DalgonaPartTypeName::Outside)) {
      for (const auto& neighbour : outside->connectedLineDalgonaPieces) linked = linked || neighbour == line;
    }
    EXPECT_TRUE(linked) << line->gameObject().name();
  }
  for (const auto& inside : Pieces(DalgonaPartTypeName::Inside)) EXPECT_TRUE(inside->connectedLineDalgonaPieces.empty());
  for (const auto& line : Pieces(DalgonaPartTypeName::Line)) EXPECT_TRUE(line->connectedLineDalgonaPieces.empty());
}

TEST_P(ShippedCandy, ACopyReplaysTheBakeWithTheSameLinks) {
  engine::Scene bakeScene("Fresh", engine::Scene::Kind::Asset);
  engine::GameObject& fresh = bakeScene.CreateObject("Fresh");
  content::BuildDalgonaPieces(fresh, GetParam());
  auto* candy = fresh.GetComponent<marudo::Dalgona>();
  // Checked before Bake, so the links compared below are known to come from this bake and not from
  // the building of the pieces.
  EXPECT_NE(marudo::Dalgona::DalgonaProblem(fresh), "") << "unbaked pieces are not fit for play";
  candy->Bake(Settings());
  EXPECT_EQ(candy->BakedOutlineLinks(), Candy().BakedOutlineLinks());
}

// The shape's name becomes the suffix of each test name; GoogleTest needs these suffixes to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Dalgona, ShippedCandy,
                         ::testing::Values(DalgonaShapeName::Leaf, DalgonaShapeName::Rectangle, DalgonaShapeName::House, DalgonaShapeName::Cup),
                         [](const ::testing::TestParamInfo<DalgonaShapeName>& info) { return std::string(marudo::ToString(info.param)); });

}  // namespace
