/*
 * Plays clips on a contestant's SimpleAnimator and checks both its own record, nowClip and
 * nowAnimNum, and the engine animator that does the blending. There are two slots: a play puts its
 * clip into the slot that is not current and the animator blends over to it, while the old clip
 * stays in its own slot until the blend is done. The slot number and the clips change during
 * PlayAnim itself, but the engine's states follow only when the world is stepped, so the tests
 * step before asking about transitions. A play that finds no clip returns null and leaves the
 * current one alone.
 */
#include "game/contestants/simple_animator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/animation/animator.h"
#include "tests/game/contestants/contestant_world.h"

namespace contestants_test {
namespace {

using marudo::AnimCategoryName;
using marudo::HumanAnimTypeName;
using marudo::SimpleAnimator;

// Shorthand for one contestant and its animator. It holds references only, so the ContestantWorld
// passed in must outlive it.
struct Body {
  explicit Body(ContestantWorld& cw) : participant(cw.MakeParticipant()), animator(*participant.human()->simpleAnimator()) {}
  // Must stay above animator: members are initialised in the order of declaration, and animator is
  // reached through this one.
  marudo::Participant& participant;
  SimpleAnimator& animator;
  engine::Animator& engineAnimator() { return *animator.thisAnimator(); }
  // Looks at the controller that is set at the time of the call, so after a play it shows the
  // newly handed override. A slot number out of range throws.
  std::shared_ptr<engine::AnimationClip> Slot(int slot) {
    return engineAnimator().runtimeAnimatorController()->animationClips().at(static_cast<std::size_t>(slot));
  }
};

// The lookup is dereferenced unchecked, so ask only for names that the catalogue has.
const marudo::AnimClips& Clips(ContestantWorld& cw, HumanAnimTypeName name) {
  return *cw.animations->GetAnimClips(AnimCategoryName::Human, name);
}

TEST(SimpleAnimator, EachPlayBlendsIntoTheOtherSlot) {
  ContestantWorld cw;
  Body body(cw);
  auto idle = Clips(cw, HumanAnimTypeName::Idle).front();
  auto run = Clips(cw, HumanAnimTypeName::Run).front();

  // The third argument is a bool or an int: false takes the first clip, true a random one, and a
  // number the clip at that index.
  EXPECT_EQ(body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, false, 1.0f), idle);
  EXPECT_EQ(body.animator.nowAnimNum(), 1);
  EXPECT_EQ(body.Slot(1), idle);
  // The first blend has to finish, so that Slot1 is the current state when the next play starts
  // from it.
  cw.world.Seconds(0.5);
  EXPECT_TRUE(body.engineAnimator().GetCurrentAnimatorStateInfo(0).IsName("Slot1"));

  body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Run, false, 2.0f);
  EXPECT_EQ(body.animator.nowAnimNum(), 0);
  EXPECT_EQ(body.Slot(1), idle) << "the running clip keeps playing in its slot during the blend";
  EXPECT_EQ(body.Slot(0), run);
  EXPECT_FLOAT_EQ(body.engineAnimator().GetFloat("AnimSpeed"), 2.0f);
  cw.world.Frame();
  EXPECT_TRUE(body.engineAnimator().IsInTransition(0));
  cw.world.Seconds(0.5);
  EXPECT_FALSE(body.engineAnimator().IsInTransition(0));
  EXPECT_TRUE(body.engineAnimator().GetCurrentAnimatorStateInfo(0).IsName("Slot0"));
  EXPECT_EQ(body.animator.nowClip, run);
}

// The animator is handed a fresh override each play, made from two that are taken in turn: one
// that someone else still holds is never written over.
TEST(SimpleAnimator, EachPlayHandsAFreshOverrideAndOneSomeoneHoldsKeepsItsClips) {
  ContestantWorld cw;
  Body body(cw);
  auto idle = Clips(cw, HumanAnimTypeName::Idle).front();
  auto run = Clips(cw, HumanAnimTypeName::Run).front();
  auto dance = Clips(cw, HumanAnimTypeName::Dance).front();

  body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, false, 1.0f);
  // Keeping this pointer is the point of the test: it makes the override one that someone still
  // holds when the third play would otherwise take its turn again.
  const auto held = body.engineAnimator().runtimeAnimatorController();
  const auto heldClips = held->animationClips();
  body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Run, false, 1.0f);
  const auto second = body.engineAnimator().runtimeAnimatorController();
  body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Dance, false, 1.0f);
  const auto third = body.engineAnimator().runtimeAnimatorController();

  EXPECT_NE(second, held);
  EXPECT_NE(third, second);
  EXPECT_NE(third, held) << "the held override is not reused";
  EXPECT_EQ(held->animationClips(), heldClips);
  EXPECT_EQ(body.Slot(0), run);
  EXPECT_EQ(body.Slot(1), dance);
  // Dance has gone into slot 1 of the third override by now. The second still shows idle there, so
  // the play did not write through to it.
  EXPECT_EQ(second->animationClips().at(1), idle);
}

// Each play switches slots, so two in a row return to the first number. Starting from slot 0, Run
// goes to 1 and Dance back to 0, and the blend must then head for 0 and not for the slot Run had
// asked for.
TEST(SimpleAnimator, TwoPlaysInOneFrameKeepOnlyTheLast) {
  ContestantWorld cw;
  Body body(cw);
  cw.world.Seconds(0.5);
  int before = body.animator.nowAnimNum();
  auto dance = Clips(cw, HumanAnimTypeName::Dance).front();

  body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Run, false, 1.0f);
  body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Dance, false, 1.0f);

  EXPECT_EQ(body.animator.nowAnimNum(), before);
  EXPECT_EQ(body.Slot(before), dance);
  EXPECT_EQ(body.animator.nowClip, dance);
  const std::string slot = "Slot" + std::to_string(before);
  cw.world.Frame();
  EXPECT_TRUE(body.engineAnimator().GetNextAnimatorStateInfo(0).IsName(slot)) << "the blend heads for the last clip's slot";
  cw.world.Seconds(0.5);
  EXPECT_TRUE(body.engineAnimator().GetCurrentAnimatorStateInfo(0).IsName(slot));
  EXPECT_FALSE(body.engineAnimator().IsInTransition(0));
}

TEST(SimpleAnimator, PicksByIndexOrUniformlyAtRandom) {
  ContestantWorld cw;
  Body body(cw);
  const auto& attacks = Clips(cw, HumanAnimTypeName::Attack);
  EXPECT_EQ(body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Attack, 2, 2.0f), attacks.at(2));

  std::set<engine::AnimationClip*> seen;
  // Sixty draws make it very unlikely to miss a clip. With three clips, for example, a given one
  // stays unseen with a chance of (2/3)^60, about 3 in 100 billion.
  for (int i = 0; i < 60; ++i) {
    seen.insert(body.animator.GetAnim(AnimCategoryName::Human, HumanAnimTypeName::Attack, true, 1.0f).get());
  }
  EXPECT_EQ(seen.size(), attacks.size());
  EXPECT_EQ(body.animator.nowClip, attacks.at(2)) << "GetAnim must not play";
}

TEST(SimpleAnimator, MissingClipsAreLoggedAndChangeNothing) {
  ContestantWorld cw;
  Body body(cw);
  body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, false, 1.0f);
  // Copied before the failing plays, to compare with nowClip after them.
  auto playing = body.animator.nowClip;

  EXPECT_EQ(body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, 99, 1.0f), nullptr);
  // With the catalogue emptied even a normally valid request fails, and the error must name the
  // category and type asked for.
  cw.animations->animCategoryPlans.clear();
  EXPECT_EQ(body.animator.PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Run, false, 1.0f), nullptr);
  EXPECT_TRUE(cw.world.log().Contains(engine::LogType::Error,
                                      "SimpleAnimator: the AnimationManager catalogue has no clips for Human/Run; add an "
                                      "AnimType with at least one clip for it"));
  EXPECT_EQ(body.animator.nowClip, playing);
}

// Uses a bare TestWorld because ContestantWorld brings an AnimationManager along. Without one,
// Instance returns null and logs an error.
TEST(AnimationManager, AMissingCatalogueReportsItsOwnText) {
  testsupport::TestWorld world({.frameSeconds = 1.0 / 60, .dataDirectory = true});
  EXPECT_EQ(marudo::AnimationManager::Instance(), nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogType::Error, "?????? ????????"));
}

}  // namespace
}  // namespace contestants_test
