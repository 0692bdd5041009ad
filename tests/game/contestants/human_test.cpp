/*
 * Checks a contestant's body: what it wears, its switch between animation and physics, and its
 * bleeding. Each test builds its own ContestantWorld and takes the Human from a participant or a
 * devil. Changes to skins and rag-doll parts are checked straight after the call, without a frame
 * in between, while falling and bleeding need the world to be stepped. Objects expected to
 * disappear are held through Ref, which turns false when they are destroyed.
 */
#include "game/contestants/human.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "tests/game/contestants/contestant_world.h"

namespace contestants_test {
namespace {

using marudo::Human;
using marudo::SkinTypeName;

// One slot to test. The function hides that every slot has its own equip method and its own type
// of name.
struct EquipCase {
  const char* label;
  SkinTypeName slot;
  std::function<void(Human&)> equip;
  const char* wornName;
};

class HumanEquip : public ::testing::TestWithParam<EquipCase> {};

TEST_P(HumanEquip, EquippingTwiceLeavesExactlyOneWornObject) {
  ContestantWorld cw;
  Human& human = *cw.MakeParticipant().human();
  const EquipCase& c = GetParam();
  engine::Transform& anchor = *human.GetHumanEquipPlan(c.slot)->equipTr;
  // The anchor may have children of its own, so the test counts from here. With one child before,
  // there must be two after equipping twice, not three.
  int before = anchor.childCount();

  c.equip(human);
  // Taken between the two calls, so that it refers to the copy the second call has to replace.
  engine::Ref<engine::GameObject> first = Worn(human, c.slot);
  c.equip(human);

  ASSERT_NE(Worn(human, c.slot), nullptr);
  // No frame has been stepped since the second call, so a copy that lingered until the end of the
  // frame would fail.
  EXPECT_FALSE(first) << "the first copy must be gone at once";
  EXPECT_EQ(anchor.childCount(), before + 1);
  // A copy carries its template's name with "(Clone)" added, which shows that the worn object was
  // made from the right template.
  EXPECT_EQ(Worn(human, c.slot)->name(), std::string(c.wornName) + "(Clone)");
  EXPECT_EQ(&Worn(human, c.slot)->transform().parent()->gameObject(), &anchor.gameObject());
}

// Cloth is not among the cases, since it changes the body's material instead of hanging a copy
// under an anchor.
INSTANTIATE_TEST_SUITE_P(
    Slots, HumanEquip,
    ::testing::Values(
        EquipCase{"Head", SkinTypeName::Head, [](Human& h) { h.EquipHead(marudo::SkinName_Head::HairBand_Player); }, "HairBand_Player"},
        EquipCase{"Weapon", SkinTypeName::Weapon, [](Human& h) { h.EquipWeapon(marudo::SkinName_Weapon::BbyongHammer); }, "BbyongHammer"},
        EquipCase{"Tail", SkinTypeName::Tail, [](Human& h) { h.EquipTail(marudo::SkinName_Tail::DevilTail); }, "DevilTail"},
        EquipCase{"RightHand", SkinTypeName::RightHand,
                  [](Human& h) { h.EquipRightHand(marudo::SkinName_RightHand::DevilHand_Real); }, "DevilHand_Real"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Human, WornCopyTakesTheTemplatePlacementUnderItsAnchor) {
  ContestantWorld cw;
  Human& human = *cw.MakeParticipant().human();
  human.EquipRightHand(marudo::SkinName_RightHand::ParticipantHand_Default);
  engine::GameObject* hand = Worn(human, SkinTypeName::RightHand);
  ASSERT_NE(hand, nullptr);
  const auto* placement = hand->GetComponent<marudo::SkinObj>();
  // Compared without tolerance: the template's offsets have to become the copy's local placement
  // unchanged.
  EXPECT_EQ(hand->transform().localPosition(), placement->localPosOffset);
  EXPECT_EQ(hand->transform().localScale(), placement->scaleOffset);
  EXPECT_NE(placement->localPosOffset, engine::Vector3::zero) << "a placement of zero would not show the offset is applied";
}

TEST(Human, NamesWithoutACatalogueObjectEmptyTheirSlot) {
  ContestantWorld cw;
  Human& human = *cw.MakeParticipant().human();
  // The horn goes on first, so that None has something to take off.
  human.EquipHead(marudo::SkinName_Head::DevilHorn);
  human.EquipHead(marudo::SkinName_Head::None);
  EXPECT_EQ(Worn(human, SkinTypeName::Head), nullptr);
  EXPECT_EQ(human.headTr()->childCount(), 0);

  human.EquipCloth(marudo::SkinName_Cloth::Devil_Boss);
  EXPECT_EQ(ClothName(human), "Devil_Boss");
  // A cloth name the catalogue does not list leaves the body bare, not in its old cloth.
  auto& clothPlan = const_cast<marudo::SkinPlan&>(*cw.skins->GetSkinPlan(SkinTypeName::Cloth));
  // Edits this world's catalogue in place, so that the next call asks for a name without an entry.
  // The body is wearing Devil_Boss at that point, so a null material proves the old cloth was
  // taken off.
  std::erase_if(clothPlan.clothPlans, [](const auto& p) { return p.skinName == marudo::SkinName_Cloth::Devil_Normal; });
  human.EquipCloth(marudo::SkinName_Cloth::Devil_Normal);
  EXPECT_EQ(human.skinMesh->sharedMaterial(), nullptr);
}

TEST(Human, DeEquipAllSkinStripsEverySlot) {
  ContestantWorld cw;
  marudo::Enemy& devil = cw.MakeDevil();
  devil.InitializeEnemy(marudo::EnemyTypeName::BossDevil, marudo::StageName::SquidBattle);
  Human& human = *devil.human();
  human.DeEquipAllSkin();
  // Goes through the body's own list of slots, so a slot added there is covered too. Cloth is a
  // material and is checked separately below.
  for (const marudo::HumanEquipPlan& plan : human.humanEquipPlans) EXPECT_EQ(Worn(human, plan.humanEquipTrName), nullptr) << plan.titleStr();
  EXPECT_EQ(human.skinMesh->sharedMaterial(), nullptr);
}

TEST(Human, RagDollSwitchHandsTheBodyToPhysicsFromRest) {
  ContestantWorld cw;
  marudo::Participant& participant = cw.MakeParticipant();
  participant.InitializeParticipant(marudo::ParticipantType::NonPlayer, marudo::StageName::Mugungwha);
  Human& human = *participant.human();
  auto bodies = human.GetComponentsInChildren<engine::Rigidbody>();
  ASSERT_EQ(bodies.size(), 11u);
  // Frames pass first, to show that the bodies stay kinematic while the contestant is animated and
  // not only when it is made.
  cw.world.Frames(5);
  for (auto* body : bodies) EXPECT_TRUE(body->isKinematic());
  for (auto* collider : human.GetComponentsInChildren<engine::Collider>()) EXPECT_FALSE(collider->enabled());

  human.SetRagDollMode(true);
  // The animator has to be off, or it would go on posing bones that physics now moves.
  EXPECT_FALSE(human.GetComponent<engine::Animator>()->enabled());
  for (auto* body : bodies) {
    EXPECT_FALSE(body->isKinematic());
    // The fall has to start from rest, with no speed left over from the animated movement.
    EXPECT_EQ(body->velocity(), engine::Vector3::zero);
  }
  for (auto* collider : human.GetComponentsInChildren<engine::Collider>()) EXPECT_TRUE(collider->enabled());
  engine::Transform* hips = human.transform().Find("Hips");
  float restHeight = hips->position().y;
  // A third of a second of free fall is about half a metre under ordinary gravity, so a drop of
  // 0.05 is easily passed.
  cw.world.Frames(20);
  EXPECT_LT(hips->position().y, restHeight - 0.05f) << "with nothing below, the rag-doll must fall";

  // Switching on again while it tumbles starts it over from rest.
  ASSERT_GT(bodies.front()->velocity().magnitude(), 0.1f);
  human.SetRagDollMode(true);
  for (auto* body : bodies) EXPECT_EQ(body->velocity(), engine::Vector3::zero);

  human.SetRagDollMode(false);
  EXPECT_TRUE(human.GetComponent<engine::Animator>()->enabled());
  for (auto* body : bodies) EXPECT_TRUE(body->isKinematic());
  // Going back to animation must not switch on the participant's own collider.
  EXPECT_FALSE(participant.thisCol()->enabled());
}

TEST(Human, RemoveRagdollLeavesAStillCorpse) {
  ContestantWorld cw;
  Human& human = *cw.MakeDevil().human();
  human.RemoveRagdoll();
  // All three kinds of physics part must be gone as soon as the call returns, while the mesh stays
  // so that the corpse can still be seen.
  EXPECT_TRUE(human.GetComponentsInChildren<engine::Joint>(true).empty());
  EXPECT_TRUE(human.GetComponentsInChildren<engine::Collider>(true).empty());
  EXPECT_TRUE(human.GetComponentsInChildren<engine::Rigidbody>(true).empty());
  EXPECT_NE(human.skinMesh.get(), nullptr);
}

// Looks at the scene's top level only and returns the first match, or null. An effect parented to
// a contestant would not be found.
engine::GameObject* RootNamed(engine::Scene& scene, const std::string& name) {
  for (engine::Transform* root : scene.roots()) {
    if (root->gameObject().name() == name) return &root->gameObject();
  }
  return nullptr;
}

TEST(Human, HeadWoundBleedsAtTheHeadAlongItsDirectionForThirtySeconds) {
  ContestantWorld cw;
  Human& human = *cw.MakeParticipant().human();
  // Moved away from the origin, so that an effect left there could not pass for one placed at the
  // head.
  human.transform().SetPosition({3.0f, 0.0f, -2.0f});
  human.BleedingHead(engine::Vector3::right);

  engine::Ref<engine::GameObject> effect = RootNamed(cw.world.scene(), "Bleeding(Clone)");
  ASSERT_TRUE(effect);
  EXPECT_LT(engine::Vector3::Distance(effect->transform().position(), human.headTr()->position()), 1e-4f);
  // The effect's forward axis has to point along the direction given to BleedingHead.
  EXPECT_LT(engine::Vector3::Distance(effect->transform().forward(), engine::Vector3::right), 1e-4f);
  cw.world.Frame();
  EXPECT_GT(effect->GetComponent<engine::ParticleSystem>()->particleCount(), 0);

  // The two waits close in on the thirty seconds: with the single frame above, the effect is still
  // there at about 29.5 seconds and gone at about 30.5.
  cw.world.Seconds(29.5);
  EXPECT_TRUE(effect);
  cw.world.Seconds(1.0);
  EXPECT_FALSE(effect);
}

TEST(Human, SpreadingBloodStaysInTheStageContainer) {
  ContestantWorld cw;
  Human& human = *cw.MakeParticipant().human();
  human.BleedingSpread(engine::Vector3::forward);
  // The pool has to hang under the stage's container and not at the scene's top level, where the
  // head wound's effect is found.
  ASSERT_EQ(cw.stage->notImprotantEnv->childCount(), 1);
  engine::Ref<engine::GameObject> pool = cw.stage->notImprotantEnv->GetChild(0)->gameObject();
  EXPECT_EQ(pool->name(), "BleedingSpread(Clone)");
  // Twice the lifetime of the head wound, to show that the pool is not removed after the same
  // time.
  cw.world.Seconds(60.0);
  EXPECT_TRUE(pool);
  EXPECT_GT(pool->GetComponent<engine::ParticleSystem>()->particleCount(), 0);
}

}  // namespace
}  // namespace contestants_test
