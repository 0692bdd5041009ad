/*
 * Puts contestants into a simulated world and checks what they wear, how they move, turn and jump,
 * and how the booster look and the state mark switch on and off. Each test builds its own
 * ContestantWorld and takes its contestants from it, so no state passes from one test to the next.
 * Movement, turns, jumps and the mark's growth run over simulated time, so a test starts one,
 * steps the world by some seconds and then looks at the result. The outfit checks need no stepping
 * and read the worn skins straight after the call.
 */
#include "game/contestants/participant.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/contestants/participant_state_displayer.h"
#include "tests/game/contestants/contestant_world.h"

namespace contestants_test {
namespace {

using engine::Vector3;
using marudo::ParticipantType;
using marudo::SkinTypeName;
using marudo::StageName;

std::string WornName(const marudo::Human& human, SkinTypeName slot) {
  engine::GameObject* worn = Worn(human, slot);
  return worn != nullptr ? worn->name() : "<none>";
}

// Skins are put on after the layer, so they keep their own; everything of the body is moved.
void ExpectLayerOnTheBody(const engine::Transform& t, int layer) {
  // Returning here leaves out everything beneath the skin as well, not just the skin object
  // itself.
  if (t.GetComponent<marudo::SkinObj>() != nullptr) return;
  EXPECT_EQ(t.gameObject().layer(), layer) << t.name();
  for (engine::Transform* child : t.children()) ExpectLayerOnTheBody(*child, layer);
}

TEST(Participant, InitializeParticipantSetsUpAFreshContestant) {
  ContestantWorld cw;
  marudo::Participant& player = cw.MakeParticipant();
  // The mark and the displayer start in the opposite state to the one expected, so the checks
  // below show that InitializeParticipant resets them and not that they happened to begin that
  // way.
  player.playerMark->SetActive(true);
  player.participantStateDisplayer->transform().SetLocalScale(Vector3::one);

  player.InitializeParticipant(ParticipantType::Player, StageName::Mugungwha);

  EXPECT_EQ(player.nowParticipantType, ParticipantType::Player);
  EXPECT_FALSE(player.playerMark->activeSelf());
  EXPECT_EQ(player.participantStateDisplayer->transform().localScale(), Vector3::zero);
  EXPECT_FALSE(player.boosterEffect->activeSelf());
  ExpectLayerOnTheBody(player.transform(), kParticipantLayer);
  // ASSERT ends the test here if there is no collider, since the next two lines dereference it.
  ASSERT_NE(player.thisCol(), nullptr);
  EXPECT_TRUE(player.thisCol()->isTrigger());
  EXPECT_FALSE(player.thisCol()->enabled());
  for (auto* body : player.GetComponentsInChildren<engine::Rigidbody>()) EXPECT_TRUE(body->isKinematic());
  // The clip is compared by identity with the first Idle clip, so another clip of the same kind
  // would not pass.
  EXPECT_EQ(player.human()->simpleAnimator()->nowClip,
            cw.animations->GetAnimClips(marudo::AnimCategoryName::Human, marudo::HumanAnimTypeName::Idle)->front())
      << "the player stands in the first idle clip";
}

struct OutfitCase {
  StageName stage;
  bool player;
  const char* cloth;
  const char* head;
  const char* weapon;
};

class ParticipantOutfit : public ::testing::TestWithParam<OutfitCase> {};

// Hands and tail are the same for every row, so they are checked here and not listed in the table.
TEST_P(ParticipantOutfit, DressesByStageAndRole) {
  ContestantWorld cw;
  marudo::Participant& p = cw.MakeParticipant();
  const OutfitCase& c = GetParam();
  // SetProperSkin is called without InitializeParticipant before it, so the outfit has to follow
  // from the stage and the role flag alone.
  p.SetProperSkin(c.stage, c.player);
  const marudo::Human& h = *p.human();
  EXPECT_EQ(ClothName(h), c.cloth);
  EXPECT_EQ(WornName(h, SkinTypeName::Head), c.head);
  EXPECT_EQ(WornName(h, SkinTypeName::Weapon), c.weapon);
  EXPECT_EQ(WornName(h, SkinTypeName::RightHand), "ParticipantHand_Default(Clone)");
  EXPECT_EQ(WornName(h, SkinTypeName::LeftHand), "ParticipantHand_Default(Clone)");
  EXPECT_EQ(WornName(h, SkinTypeName::Tail), "<none>");
}

// The role decides cloth and hair band, the stage decides the weapon: in SquidBattle both roles
// hold the hammer, in the other two stages the hand is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, ParticipantOutfit,
    ::testing::Values(OutfitCase{StageName::Mugungwha, true, "Participant_Player", "HairBand_Player(Clone)", "<none>"},
                      OutfitCase{StageName::TugOfWar, false, "Participant_NonPlayer", "HairBand_NonPlayer(Clone)", "<none>"},
                      OutfitCase{StageName::SquidBattle, true, "Participant_Player", "HairBand_Player(Clone)", "BbyongHammer(Clone)"},
                      OutfitCase{StageName::SquidBattle, false, "Participant_NonPlayer", "HairBand_NonPlayer(Clone)",
                                 "BbyongHammer(Clone)"}),
    [](const ::testing::TestParamInfo<OutfitCase>& info) {
      // Test names must be unique within the suite. SquidBattle occurs twice, so the stage alone
      // would clash; the cloth name in front tells the two rows apart.
      return std::string(info.param.cloth) + "In" + std::string(marudo::ToString(info.param.stage));
    });

// One row of the devil table. Only the right hand is listed, because the left one is the same in
// every row.
struct DevilCase {
  marudo::EnemyTypeName type;
  StageName stage;
  const char* cloth;
  const char* head;
  const char* tail;
  const char* rightHand;
  const char* weapon;  // after a hammer was put in the devil's hand beforehand
};

class DevilOutfit : public ::testing::TestWithParam<DevilCase> {};

TEST_P(DevilOutfit, DressesByStageAndKind) {
  ContestantWorld cw;
  marudo::Enemy& devil = cw.MakeDevil();
  const DevilCase& c = GetParam();
  devil.human()->EquipWeapon(marudo::SkinName_Weapon::BbyongHammer);
  devil.InitializeEnemy(c.type, c.stage);
  const marudo::Human& h = *devil.human();
  EXPECT_EQ(devil.nowEnemyType, c.type);
  EXPECT_EQ(ClothName(h), c.cloth);
  EXPECT_EQ(WornName(h, SkinTypeName::Head), c.head);
  EXPECT_EQ(WornName(h, SkinTypeName::Tail), c.tail);
  EXPECT_EQ(WornName(h, SkinTypeName::RightHand), c.rightHand);
  EXPECT_EQ(WornName(h, SkinTypeName::LeftHand), "DevilHand_Default(Clone)");
  EXPECT_EQ(WornName(h, SkinTypeName::Weapon), c.weapon);
  EXPECT_EQ(devil.gameObject().layer(), kParticipantLayer);
}

// Horn and tail go with the boss, but the right hand also depends on the stage: the same boss has
// DevilHand_Real in OddOrEven and DevilHand_Normal in KillAndRun.
INSTANTIATE_TEST_SUITE_P(
    Table, DevilOutfit,
    ::testing::Values(
        DevilCase{marudo::EnemyTypeName::BossDevil, StageName::OddOrEven, "Devil_Boss", "DevilHorn(Clone)", "DevilTail(Clone)",
                  "DevilHand_Real(Clone)", "<none>"},
        DevilCase{marudo::EnemyTypeName::NormalDevil, StageName::Mugungwha, "Devil_Normal", "<none>", "<none>",
                  "DevilHand_Normal(Clone)", "<none>"},
        DevilCase{marudo::EnemyTypeName::NormalDevil, StageName::SquidBattle, "Devil_Normal", "<none>", "<none>",
                  "DevilHand_Normal(Clone)", "BbyongHammer(Clone)"},
        DevilCase{marudo::EnemyTypeName::BossDevil, StageName::KillAndRun, "Devil_Boss", "DevilHorn(Clone)", "DevilTail(Clone)",
                  "DevilHand_Normal(Clone)", "BbyongHammer(Clone)"}),
    [](const ::testing::TestParamInfo<DevilCase>& info) {
      return std::string(info.param.cloth) + "In" + std::string(marudo::ToString(info.param.stage));
    });

int PowerUpFlag(engine::Renderer* renderer) { return renderer->sharedMaterial()->GetInt("_PowerUpEffect"); }

TEST(Participant, BoosterLookLightsTheBodyAndHandsOfThatContestantOnly) {
  ContestantWorld cw;
  marudo::Participant& player = cw.MakeParticipant();
  // The second contestant is the control. If the two shared a material, lighting the first would
  // also set the flag on this one.
  marudo::Participant& other = cw.MakeParticipant();
  player.InitializeParticipant(ParticipantType::Player, StageName::SquidBattle);
  other.InitializeParticipant(ParticipantType::Player, StageName::SquidBattle);
  // Worn is dereferenced unchecked, so this may be used only for a slot that has something in it.
  auto hand = [](marudo::Participant& p, SkinTypeName slot) { return Worn(*p.human(), slot)->GetComponentInChildren<engine::Renderer>(); };

  player.SetBoosteredEffect(true);
  EXPECT_TRUE(player.boosterEffect->activeSelf());
  EXPECT_EQ(PowerUpFlag(player.human()->skinMesh.get()), 1);
  EXPECT_EQ(PowerUpFlag(hand(player, SkinTypeName::RightHand)), 1);
  EXPECT_EQ(PowerUpFlag(hand(player, SkinTypeName::LeftHand)), 1);
  EXPECT_EQ(PowerUpFlag(other.human()->skinMesh.get()), 0);
  EXPECT_EQ(PowerUpFlag(hand(other, SkinTypeName::RightHand)), 0);

  // Switching off has to bring the flag back to 0 on body and hand, not just hide the effect
  // object.
  player.SetBoosteredEffect(false);
  EXPECT_FALSE(player.boosterEffect->activeSelf());
  EXPECT_EQ(PowerUpFlag(player.human()->skinMesh.get()), 0);
  EXPECT_EQ(PowerUpFlag(hand(player, SkinTypeName::LeftHand)), 0);
}

float Distance(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }

TEST(Participant, MoveIsPacedByThePhysicsStepAndANewMoveReplacesTheOld) {
  ContestantWorld cw;
  marudo::Participant& p = cw.MakeParticipant();
  const Vector3 a{10, 0, 0};
  const Vector3 b{0, 0, 10};

  p.Move(a, 1.0f);
  // Half of a one-second move over 10 units gives x = 5. The tolerance of 0.5 is 0.05 s of travel
  // at that speed, which leaves room for the physics step not falling exactly on the half second.
  cw.world.Seconds(0.5);
  Vector3 halfWay = p.transform().position();
  EXPECT_NEAR(halfWay.x, 5.0f, 0.5f);

  // The new move starts near (5, 0, 0), so after half of its 0.5 s the contestant should be near
  // (2.5, 0, 5). A start from the origin or a jump to the old target would miss that by far more
  // than the tolerance.
  p.Move(b, 0.5f);
  cw.world.Seconds(0.25);
  EXPECT_LT(Distance(p.transform().position(), Vector3::Lerp(halfWay, b, 0.5f)), 0.5f) << "continues from where the old move left it";
  // By now 2.25 s have passed in all, well beyond the end of both moves, so a first move still
  // running would have left the contestant at a.
  cw.world.Seconds(1.5);
  EXPECT_LT(Distance(p.transform().position(), b), 1e-5f) << "the replaced move must not pull it back";

  // A duration of zero still goes through the physics step: the position is unchanged right after
  // the call and exactly at the target shortly after.
  p.Move(a, 0.0f);
  EXPECT_LT(Distance(p.transform().position(), b), 1e-5f) << "nothing moves before the physics step";
  cw.world.Seconds(0.05);
  EXPECT_LT(Distance(p.transform().position(), a), 1e-5f);
}

TEST(Participant, RotateTurnsPerFrameAndANewTurnReplacesTheOld) {
  ContestantWorld cw;
  marudo::Participant& p = cw.MakeParticipant();
  const engine::Quaternion left = engine::Quaternion::Euler(0, -90, 0);
  const engine::Quaternion back = engine::Quaternion::Euler(0, 180, 0);

  p.Rotate(left, 1.0f);
  cw.world.Seconds(0.5);
  // Half of the 90 degree turn is left after 0.5 s. The 3 degree tolerance equals about 0.033 s of
  // turning at 90 degrees per second.
  EXPECT_NEAR(engine::Quaternion::Angle(p.transform().localRotation(), left), 45.0f, 3.0f);
  // The second turn starts part-way through the first. The two seconds that follow outlast both,
  // so only a replaced first turn lets the contestant end facing back.
  p.Rotate(back, 0.5f);
  cw.world.Seconds(2.0);
  EXPECT_LT(engine::Quaternion::Angle(p.transform().localRotation(), back), 0.1f);
}

// Timeline: wind-up until 0.44 s, then 0.6 s of flight, so the landing is at 1.04 s. The target's
// height of 7 is not used; the contestant lands at its own start height of 1.
TEST(Participant, JumpRoutineWindsUpThenFliesToTheTargetAtItsStartHeight) {
  ContestantWorld cw;
  marudo::Participant& p = cw.MakeParticipant();
  p.transform().SetPosition({0, 1, 0});
  // The curve rises from 0 to 1 at the midpoint and returns to 0, with slopes 4, 0 and -4 that fit
  // the parabola 4t(1 - t). Ending at 0 is what brings the jump back to its start height.
  const engine::AnimationCurve mountain({{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
  engine::RoutineHandle jump = p.StartCoroutine(p.JumpRoutine({4, 7, 2}, 0.6f, mountain, 2.0f));

  // No time has been stepped yet, so the routine must start the Jump clip before it first waits.
  EXPECT_EQ(p.human()->simpleAnimator()->nowClip->name, "Jump");
  cw.world.Seconds(0.4);
  EXPECT_EQ(p.transform().position(), Vector3(0, 1, 0)) << "still winding up";
  // This takes the clock from 0.4 s to 0.74 s, which is the wind-up plus half the flight, where
  // the curve is at its peak.
  cw.world.Seconds(0.44 + 0.3 - 0.4);
  EXPECT_GT(p.transform().position().y, 1.5f) << "in the air half-way";
  // The clock reaches 1.24 s, 0.2 s after the landing, so the routine has ended and the idle clip
  // is back.
  cw.world.Seconds(0.5);
  EXPECT_FALSE(jump.IsRunning());
  EXPECT_LT(Distance(p.transform().position(), {4, 1, 2}), 1e-4f);
  EXPECT_EQ(p.human()->simpleAnimator()->nowClip,
            cw.animations->GetAnimClips(marudo::AnimCategoryName::Human, marudo::HumanAnimTypeName::Idle)->front());
}

TEST(ParticipantStateDisplayer, GrowsToSixTenthsAndShrinksToNothing) {
  ContestantWorld cw;
  auto& mark = *cw.MakeParticipant().participantStateDisplayer;
  mark.InitializeStateDisplayer();
  EXPECT_EQ(mark.transform().localScale(), Vector3::zero);

  mark.SetOn(true, 0.5f, false);
  cw.world.Seconds(0.25);
  // Half of the 0.5 s grow gives half of the full scale of 0.6.
  EXPECT_NEAR(mark.transform().localScale().x, 0.3f, 0.03f);
  mark.SetOn(true, 0.5f, false);  // already on: the grow carries on undisturbed
  // 0.55 s have passed since the first SetOn, enough to finish. Had the second call restarted the
  // grow, only 0.3 s of 0.5 s would be done and the scale would still be short of 0.6.
  cw.world.Seconds(0.3);
  EXPECT_EQ(mark.transform().localScale(), Vector3::one * 0.6f);

  mark.SetOn(false, 0.0f, false);
  EXPECT_EQ(mark.transform().localScale(), Vector3::zero) << "no time means at once";

  mark.SetOn(true, 0.5f, false);
  cw.world.Seconds(0.25);
  mark.SetOn(true, 0.5f, true);  // forced: starts over from the current scale
  // The same timing as before, but the forced call restarted the clock, so the grow is at 0.3 s of
  // 0.5 s and unfinished. The next 0.3 s complete it.
  cw.world.Seconds(0.3);
  EXPECT_LT(mark.transform().localScale().x, 0.6f);
  cw.world.Seconds(0.3);
  EXPECT_EQ(mark.transform().localScale(), Vector3::one * 0.6f);
}

}  // namespace
}  // namespace contestants_test
