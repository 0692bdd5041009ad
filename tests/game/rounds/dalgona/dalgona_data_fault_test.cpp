// Broken candy data is caught when the stage is assembled: an unbaked template, a shape with
// no outline pieces, a piece without its collider. The broken shape gets no button, the
// others play on, and with no playable shape the round does not start.
#include <gtest/gtest.h>

#include <string>

#include "content/content_meshes.h"
#include "content/rounds/dalgona/dalgona_candy.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/rounds/dalgona/dalgona_round.h"
#include "tests/support/test_world.h"

namespace {

using marudo::DalgonaShapeName;

marudo::DalgonaBakeSettings Settings() {
  return {.mat_dalgonaPiece_Inside = content::MakeStandardMaterial("Inside", engine::Color::white),
          .mat_dalgonaPiece_Outside = content::MakeStandardMaterial("Outside", engine::Color::white),
          .mat_dalgonaPiece_Line = content::MakeStandardMaterial("Line", engine::Color::white),
          .dalgonaPieceLayerMask = engine::LayerMask::FromLayer(10)};
}

// A candy of one box piece per group, or none in the outline group.
void BuildTinyCandy(engine::GameObject& root, bool withOutline) {
  // All three groups are created in every case. A missing outline is therefore an empty group and
  // not a null parent, which is the fault under test.
  auto& candy = root.AddComponent<marudo::Dalgona>();
  const auto group = [&](const char* name, bool withPiece) {
    engine::GameObject& object = root.scene().CreateObject(name, &root.transform());
    if (withPiece) {
      engine::GameObject& piece = root.scene().CreateObject(std::string(name) + "_000", &object.transform());
      piece.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::MeshPrimitives::Box({0.05f, 0.02f, 0.05f}));
      piece.AddComponent<engine::MeshRenderer>();
    }
    return engine::Ref<engine::GameObject>(&object);
  };
  candy.InsideParent = group("InsideParent", true);
  candy.outsideParent = group("OutsideParent", true);
  candy.lineParent = group("LineParent", withOutline);
}

struct FaultCase {
  const char* name;
  // A function rather than a finished prefab, because the case list is built during static
  // initialisation; the template is then made inside the running test.
  engine::Prefab (*make)();
  const char* problem;  // part of the error
};

// Builds the pieces and stops there: Bake is not called, and that is the whole fault.
engine::Prefab Unbaked() {
  return engine::Prefab("Candy_Unbaked", [](engine::GameObject& root) { content::BuildDalgonaPieces(root, DalgonaShapeName::Leaf); });
}
engine::Prefab NoOutline() {
  // Baking goes through even with the outline group empty, so the fault stays hidden until the
  // round looks at the template.
  return engine::Prefab("Candy_NoOutline", [](engine::GameObject& root) {
    BuildTinyCandy(root, false);
    root.GetComponent<marudo::Dalgona>()->Bake(Settings());
  });
}
engine::Prefab NoCollider() {
  return engine::Prefab("Candy_NoCollider", [](engine::GameObject& root) {
    BuildTinyCandy(root, true);
    auto* candy = root.GetComponent<marudo::Dalgona>();
    candy->Bake(Settings());
    // Must come after Bake, which is what gives the piece its collider; the builder adds just a
    // mesh filter and a renderer. It runs inside the prefab's builder, so the candy made from this
    // template comes without it.
    engine::DestroyImmediate(candy->lineParent->transform().GetChild(0)->gameObject().GetComponent<engine::MeshCollider>());
  });
}

// The plain TEST_F at the end shares this fixture. It has no parameter, so GetParam must not be
// called from the fixture itself.
class BrokenCandy : public ::testing::TestWithParam<FaultCase> {
 protected:
  // Only fills in the plans. The test calls InitializeRound itself, after the plans are set,
  // because that call is what inspects the templates.
  marudo::DalgonaRound& Round(std::vector<marudo::DalgonaPlan> plans) {
    auto& round = world.scene().CreateObject("Stage_Dalgona").AddComponent<marudo::DalgonaRound>();
    round.dalgonaPlans = std::move(plans);
    return round;
  }
  testsupport::TestWorld world;
};

TEST_P(BrokenCandy, IsOneClearErrorNamingTheTemplateAndItsShapeGetsNoPlan) {
  const FaultCase& c = GetParam();
  const engine::Prefab broken = c.make();
  const engine::Prefab fine = engine::Prefab("Candy_Fine", [](engine::GameObject& root) {
    BuildTinyCandy(root, true);
    root.GetComponent<marudo::Dalgona>()->Bake(Settings());
  });
  // The broken template comes first and a sound one second, so the test also shows that checking
  // goes on past a fault and that the sound shape keeps its plan.
  marudo::DalgonaRound& round = Round({{.dalgonaShapeName = DalgonaShapeName::House, .dalgonaTemplate = broken, .shapeSprite = nullptr},
                                       {.dalgonaShapeName = DalgonaShapeName::Cup, .dalgonaTemplate = fine, .shapeSprite = nullptr}});
  round.InitializeRound();
  // Exactly one entry: the same fault reported twice, or a complaint about the sound candy, would
  // fail here. It is fatal because the next line reads the first entry.
  ASSERT_EQ(round.dataProblems().size(), 1u);
  const std::string& error = round.dataProblems()[0];
  // The template's name is looked for with its quotes, so a longer name that merely contains it
  // would not match.
  EXPECT_NE(error.find("\"" + broken.name() + "\""), std::string::npos) << error;
  EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  // The same text must also be in the error log, not just in the round's own list.
  EXPECT_TRUE(world.log().Contains(engine::LogType::Error, error));
  EXPECT_EQ(round.GetDalgonaPlan(DalgonaShapeName::House), nullptr);
  EXPECT_NE(round.GetDalgonaPlan(DalgonaShapeName::Cup), nullptr);
}

// Each case pairs a builder with a fragment of the error it must cause, so rewording one of those
// errors means changing the fragment here too.
INSTANTIATE_TEST_SUITE_P(Dalgona, BrokenCandy,
                         ::testing::Values(FaultCase{"NotBaked", &Unbaked, "not baked"},
                                           FaultCase{"NoOutlinePieces", &NoOutline, "no outline pieces"},
                                           FaultCase{"APieceWithoutCollider", &NoCollider, "has no collider"}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(BrokenCandy, WithNoPlayableShapeTheRoundDoesNotStart) {
  // The one plan is broken, so nothing playable is left after the check.
  marudo::DalgonaRound& round = Round({{.dalgonaShapeName = DalgonaShapeName::Leaf, .dalgonaTemplate = Unbaked(), .shapeSprite = nullptr}});
  round.InitializeRound();
  // Started after InitializeRound, as the routine relies on the plans that passed. A few frames
  // give it time to run, and it must log the error and leave the current plan unset.
  round.StartCoroutine(round.InGameRoutine());
  world.Frames(3);
  EXPECT_TRUE(world.log().Contains(engine::LogType::Error,
                                   "DalgonaRound: no candy shape can be played, so the round does not start; fix the stage's dalgonaPlans"));
  EXPECT_FALSE(round.nowDalgonaPlan.has_value());
}

}  // namespace
