// The contestants' designer data: complete catalogues, clips that fit the skeleton and read as
// their names, and effects that burst and end.
#include <gtest/gtest.h>

#include <string>

#include "content/contestants/human_clip_sets.h"
#include "engine/animation/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "tests/game/contestants/contestant_world.h"

namespace contestants_test {
namespace {

using engine::Vector3;
using marudo::AnimCategoryName;
using marudo::HumanAnimTypeName;

// Walks every name in the enumeration, so a new animation name fails here until the catalogue has
// clips for it.
TEST(ContestantCatalogue, EveryAnimationNameHasClipsThatFitTheSkeleton) {
  ContestantWorld cw;
  // A participant made from the game's template serves as the skeleton that the track paths are
  // looked up on.
  engine::GameObject& body = cw.MakeParticipant().gameObject();
  for (const HumanAnimTypeName name : marudo::EnumValues<HumanAnimTypeName>()) {
    const marudo::AnimClips* clips = cw.animations->GetAnimClips(AnimCategoryName::Human, name);
    // Stops the test at once, because the loop below dereferences the list.
    ASSERT_TRUE(clips != nullptr && !clips->empty()) << ToString(name);
    for (const auto& clip : *clips) {
      EXPECT_GT(clip->length(), 0.0f) << clip->name;
      // Track paths start at the body's root. Renaming or moving a bone breaks each track that
      // names it, and this message tells which clip and path.
      for (const auto& track : clip->tracks()) EXPECT_NE(body.transform().Find(track.path), nullptr) << clip->name << " " << track.path;
      // Only looping clips go from their last key back to their first, so a clip that plays once
      // may end in any pose.
      if (!clip->isLooping()) continue;
      for (const auto& track : clip->tracks()) {
        if (track.rotationKeys.empty()) continue;
        // Compares the first and last rotation keys of a track; more than half a degree between
        // them would show as a jerk on every loop.
        EXPECT_LT(engine::Quaternion::Angle(track.rotationKeys.front().value, track.rotationKeys.back().value), 0.5f)
            << clip->name << " loops with a jump at " << track.path;
      }
    }
  }
  EXPECT_GE(cw.animations->GetAnimClips(AnimCategoryName::Human, HumanAnimTypeName::Attack)->size(), 3u)
      << "the rounds play Attack's third clip (the kick)";
  EXPECT_GE(cw.animations->GetAnimClips(AnimCategoryName::Human, HumanAnimTypeName::Idle)->size(), 2u);

  // The RealHand clips move the bones of the worn hand, so the hand has to be equipped first and
  // their paths are looked up from it, not from the body.
  body.GetComponent<marudo::Human>()->EquipRightHand(marudo::SkinName_RightHand::DevilHand_Real);
  engine::GameObject& hand = *Worn(*body.GetComponent<marudo::Human>(), marudo::SkinTypeName::RightHand);
  for (auto name : {marudo::RealHandAnimTypeName::Close, marudo::RealHandAnimTypeName::Open}) {
    const marudo::AnimClips* clips = cw.animations->GetAnimClips(AnimCategoryName::RealHand, name);
    ASSERT_TRUE(clips != nullptr && !clips->empty()) << ToString(name);
    for (const auto& track : clips->front()->tracks()) EXPECT_NE(hand.transform().Find(track.path), nullptr) << track.path;
  }
}

// Where a bone ends up, in the body's own space, with the clip sampled at a time.
struct PoseProbe {
  explicit PoseProbe(ContestantWorld& cw) : body(cw.MakeParticipant().gameObject()) {
    // With the animator off, nothing but SampleAnimation sets the pose.
    body.GetComponent<engine::Animator>()->SetEnabled(false);
  }
  void Sample(HumanAnimTypeName name, int index, float time, ContestantWorld& cw) {
    // The index picks one clip from the name's list, and at() throws if the list is too short. The
    // time is in seconds.
    cw.animations->GetAnimClips(AnimCategoryName::Human, name)->at(static_cast<std::size_t>(index))->SampleAnimation(body, time);
  }
  // Positions are relative to the body: y is height, z is forward and x tells left from right. The
  // path has to exist, as the result of Find is dereferenced.
  Vector3 At(const char* path) const { return body.transform().InverseTransformPoint(body.transform().Find(path)->position()); }
  // A reference to an object in the world's scene, so a probe must not outlive its
  // ContestantWorld.
  engine::GameObject& body;
};

// Full paths from the body's root, spelt as the clip tracks spell theirs; a change to the skeleton
// has to be carried over here.
constexpr const char* kHandL = "Hips/Spine/Chest/UpperArm_L/LowerArm_L/Hand_L";
constexpr const char* kHandR = "Hips/Spine/Chest/UpperArm_R/LowerArm_R/Hand_R";
constexpr const char* kFootL = "Hips/UpperLeg_L/LowerLeg_L/Foot_L";
constexpr const char* kFootR = "Hips/UpperLeg_R/LowerLeg_R/Foot_R";
constexpr const char* kHead = "Hips/Spine/Chest/Neck/Head/HeadAnchor";
constexpr const char* kChest = "Hips/Spine/Chest";

TEST(ContestantCatalogue, ClipsReadAsTheirNames) {
  ContestantWorld cw;
  PoseProbe probe(cw);
  // Read before the first sample, while the body is still in its rest pose. The jump check below
  // measures its crouch against this height.
  float restHips = probe.At("Hips").y;

  probe.Sample(HumanAnimTypeName::Attack, 2, 0.4f, cw);
  EXPECT_GT(probe.At(kFootR).z, 0.25f) << "the kick reaches forward";
  EXPECT_GT(probe.At(kFootR).y, 0.25f);

  // Two moments of one swing: at 0.3 the hand must be above the head, and at 0.42 it must be in
  // front of the body.
  probe.Sample(HumanAnimTypeName::Attack, 0, 0.3f, cw);
  EXPECT_GT(probe.At(kHandR).y, probe.At(kHead).y) << "the hammer is raised over the head";
  probe.Sample(HumanAnimTypeName::Attack, 0, 0.42f, cw);
  EXPECT_GT(probe.At(kHandR).z, 0.2f) << "and brought down in front";

  probe.Sample(HumanAnimTypeName::Dance, 0, 0.0f, cw);
  EXPECT_GT(probe.At(kHandL).y, probe.At(kHead).y);
  EXPECT_GT(probe.At(kHandR).y, probe.At(kHead).y);

  probe.Sample(HumanAnimTypeName::Jump, 0, 0.3f, cw);
  EXPECT_LT(probe.At("Hips").y, restHips - 0.1f) << "crouched for the take-off";

  // Checks the stride at two times. The left foot leads by more than 0.2 at the start and the
  // right foot by as much at 0.3, so a clip that holds one pose fails.
  probe.Sample(HumanAnimTypeName::Run, 0, 0.0f, cw);
  EXPECT_GT(probe.At(kFootL).z - probe.At(kFootR).z, 0.2f);
  probe.Sample(HumanAnimTypeName::Run, 0, 0.3f, cw);
  EXPECT_GT(probe.At(kFootR).z - probe.At(kFootL).z, 0.2f) << "the legs alternate";

  probe.Sample(HumanAnimTypeName::Fear, 0, 0.0f, cw);
  EXPECT_GT(probe.At(kHandL).y, probe.At(kChest).y);
  EXPECT_GT(probe.At(kHandL).z, 0.05f) << "hands up in front of the face";

  probe.Sample(HumanAnimTypeName::Marble_Show, 0, 0.35f, cw);
  EXPECT_GT(probe.At(kHandR).z, 0.3f) << "the marbles are held out";

  probe.Sample(HumanAnimTypeName::Tug_Pull_Left, 0, 0.25f, cw);
  // The average of both hands gives the side of the rope. Hands at x = -0.10 and -0.04 average
  // -0.07, which counts as left because it is below -0.05.
  float leftPull = (probe.At(kHandL).x + probe.At(kHandR).x) * 0.5f;
  probe.Sample(HumanAnimTypeName::Tug_Pull_Right, 0, 0.25f, cw);
  float rightPull = (probe.At(kHandL).x + probe.At(kHandR).x) * 0.5f;
  EXPECT_LT(leftPull, -0.05f) << "the rope is on the left";
  EXPECT_GT(rightPull, 0.05f);
}

// Checks the names with values 0 to count - 1 by casting, so the enumeration has to run without
// gaps from zero. The type Name also decides which kind of name GetSkinObj is asked for.
template <class Name>
void ExpectEveryNameListed(const marudo::SkinPlan& plan, int count, marudo::SkinTypeName slot) {
  for (int n = 0; n < count; ++n) {
    auto name = static_cast<Name>(n);
    const engine::Prefab* skin = plan.GetSkinObj(name);
    ASSERT_NE(skin, nullptr) << ToString(name);
    // None must be listed too, but with an empty prefab: a missing entry and an entry with nothing
    // to wear are different things.
    if (std::string(ToString(name)) == "None") {
      EXPECT_FALSE(*skin);
      continue;
    }
    ASSERT_TRUE(*skin) << ToString(name);
    const engine::GameObject& asset = skin->Asset();
    EXPECT_NE(asset.GetComponent<marudo::SkinObj>(), nullptr) << ToString(name);
    const auto* renderer = asset.GetComponentInChildren<engine::Renderer>(true);
    ASSERT_NE(renderer, nullptr) << ToString(name);
    // Cloth is known by its material's name, which ClothName() reads back, so the two names have
    // to match.
    if (slot == marudo::SkinTypeName::Cloth) {
      EXPECT_EQ(renderer->sharedMaterial()->name, ToString(name));
    }
    EXPECT_TRUE(renderer->sharedMaterial()->HasProperty("_IsDead")) << ToString(name) << " must show death";
  }
}

TEST(ContestantCatalogue, EverySkinNameHasItsEntry) {
  ContestantWorld cw;
  using marudo::SkinTypeName;
  // The written return type matters: without it the lambda would return a copy of the plan instead
  // of a reference to it.
  auto plan = [&](SkinTypeName slot) -> const marudo::SkinPlan& { return *cw.skins->GetSkinPlan(slot); };
  // The counts are set by hand. A name added to an enumeration goes unchecked until its count is
  // raised.
  ExpectEveryNameListed<marudo::SkinName_Head>(plan(SkinTypeName::Head), 4, SkinTypeName::Head);
  ExpectEveryNameListed<marudo::SkinName_RightHand>(plan(SkinTypeName::RightHand), 3, SkinTypeName::RightHand);
  ExpectEveryNameListed<marudo::SkinName_LeftHand>(plan(SkinTypeName::LeftHand), 2, SkinTypeName::LeftHand);
  ExpectEveryNameListed<marudo::SkinName_Tail>(plan(SkinTypeName::Tail), 2, SkinTypeName::Tail);
  ExpectEveryNameListed<marudo::SkinName_Weapon>(plan(SkinTypeName::Weapon), 2, SkinTypeName::Weapon);
  ExpectEveryNameListed<marudo::SkinName_Cloth>(plan(SkinTypeName::Cloth), 5, SkinTypeName::Cloth);
}

TEST(ContestantCatalogue, EveryEffectBurstsAndAllButTheBloodPoolEnd) {
  ContestantWorld cw;
  const auto& plans = content::EffectParticlePlans();
  // Checked before the loop, which indexes the list up to 6.
  ASSERT_EQ(plans.size(), 7u);
  for (int n = 0; n < 7; ++n) {
    auto type = static_cast<marudo::ParticleTypeName>(n);
    const marudo::ParticlePlan& plan = plans[static_cast<std::size_t>(n)];
    // The list has to be in the order of the enumeration: the plan at index n must be the one for
    // value n.
    ASSERT_EQ(plan.particleTypeName, type);
    engine::GameObject* effect = plan.ParticleInstantiatePlay(nullptr, Vector3::zero);
    ASSERT_NE(effect, nullptr) << n;
    auto* system = effect->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr) << plan.particleTemplate.name();
    // Particles are counted only after a frame has passed, which gives the system time to emit.
    cw.world.Frame();
    EXPECT_GT(system->particleCount(), 0) << plan.particleTemplate.name();
    // Six seconds have to be enough for every effect but the pool to stop by itself.
    cw.world.Seconds(6.0);
    if (type == marudo::ParticleTypeName::BleedingSpread) {
      EXPECT_GT(system->particleCount(), 0) << "the pool stays";
    } else {
      EXPECT_TRUE(system->isStopped()) << plan.particleTemplate.name();
    }
  }
}

}  // namespace
}  // namespace contestants_test
