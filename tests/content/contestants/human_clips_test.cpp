// The contestants' clips: every animation name has clips that fit the skeleton, loop without
// a jump and read as their names.
#include <gtest/gtest.h>

#include "content/contestants/human_clip_sets.h"
#include "engine/animation/animator.h"
#include "tests/game/contestants/contestant_world.h"

namespace contestants_test {
namespace {

using engine::Vector3;
using marudo::AnimCategoryName;
using marudo::HumanAnimTypeName;

// Checks the animation catalogue against a real participant's body, first by structure and then by
// pose. The structural test resolves the tracks' bone paths on the skeleton and compares the two
// ends of looping clips. The pose test samples clips at chosen times through PoseProbe and reads
// where hands, feet and hips end up. Both take their clips from the ContestantWorld they build,
// which has to outlive the bodies and probes made from it.
TEST(HumanClipCatalogue, EveryAnimationNameHasClipsThatFitTheSkeleton) {
  ContestantWorld cw;
  engine::GameObject& body = cw.MakeParticipant().gameObject();
  for (const HumanAnimTypeName name : marudo::EnumValues<HumanAnimTypeName>()) {
    const marudo::AnimClips* clips = cw.animations->GetAnimClips(AnimCategoryName::Human, name);
    ASSERT_TRUE(clips != nullptr && !clips->empty()) << ToString(name);
    for (const auto& clip : *clips) {
      EXPECT_GT(clip->length(), 0.0f) << clip->name;
      for (const auto& track : clip->tracks()) EXPECT_NE(body.transform().Find(track.path), nullptr) << clip->name << " " << track.path;
      // A clip that plays once may end in a different pose from the one it starts in.
      if (!clip->isLooping()) continue;
      for (const auto& track : clip->tracks()) {
        // front() and back() need at least one key, and a track may come without rotations.
        if (track.rotationKeys.empty()) continue;
        EXPECT_LT(engine::Quaternion::Angle(track.rotationKeys.front().value, track.rotationKeys.back().value), 0.5f)
            << clip->name << " loops with a jump at " << track.path;
      }
    }
  }
  // Size 3 is what makes index 2 valid, the index the pose test below samples for the kick.
  EXPECT_GE(cw.animations->GetAnimClips(AnimCategoryName::Human, HumanAnimTypeName::Attack)->size(), 3u)
      << "the rounds play Attack's third clip (the kick)";
  EXPECT_GE(cw.animations->GetAnimClips(AnimCategoryName::Human, HumanAnimTypeName::Idle)->size(), 2u);

  // The hand clips' paths start at the worn hand model, not at the body, so the hand has to be
  // equipped before it can be looked up.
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
  // The animator is switched off so that the pose comes from the direct samples alone.
  explicit PoseProbe(ContestantWorld& cw) : body(cw.MakeParticipant().gameObject()) {
    body.GetComponent<engine::Animator>()->SetEnabled(false);
  }
  // The pose stays on the body until the next Sample, and At reads whatever is there. A missing
  // index throws from at() instead of reading past the clips.
  void Sample(HumanAnimTypeName name, int index, float time, ContestantWorld& cw) {
    cw.animations->GetAnimClips(AnimCategoryName::Human, name)->at(static_cast<std::size_t>(index))->SampleAnimation(body, time);
  }
  // Taking the point into body space removes the participant's own place and turn, so fixed limits
  // can be used. The path has to exist, as the found bone is used unchecked.
  Vector3 At(const char* path) const { return body.transform().InverseTransformPoint(body.transform().Find(path)->position()); }
  engine::GameObject& body;
};

// Paths run from the body's root down through each parent, so renaming or moving one bone breaks
// the paths of those below it.
constexpr const char* kHandL = "Hips/Spine/Chest/UpperArm_L/LowerArm_L/Hand_L";
constexpr const char* kHandR = "Hips/Spine/Chest/UpperArm_R/LowerArm_R/Hand_R";
constexpr const char* kFootL = "Hips/UpperLeg_L/LowerLeg_L/Foot_L";
constexpr const char* kFootR = "Hips/UpperLeg_R/LowerLeg_R/Foot_R";
constexpr const char* kHead = "Hips/Spine/Chest/Neck/Head/HeadAnchor";
constexpr const char* kChest = "Hips/Spine/Chest";

TEST(HumanClipCatalogue, ClipsReadAsTheirNames) {
  ContestantWorld cw;
  PoseProbe probe(cw);
  // Read before the first Sample, while the body still has its rest pose.
  float restHips = probe.At("Hips").y;

  probe.Sample(HumanAnimTypeName::Attack, 2, 0.4f, cw);
  EXPECT_GT(probe.At(kFootR).z, 0.25f) << "the kick reaches forward";
  EXPECT_GT(probe.At(kFootR).y, 0.25f);

  // One clip is sampled twice to catch a motion: hand above the head at 0.3, in front of the body
  // at 0.42.
  probe.Sample(HumanAnimTypeName::Attack, 0, 0.3f, cw);
  EXPECT_GT(probe.At(kHandR).y, probe.At(kHead).y) << "the hammer is raised over the head";
  probe.Sample(HumanAnimTypeName::Attack, 0, 0.42f, cw);
  EXPECT_GT(probe.At(kHandR).z, 0.2f) << "and brought down in front";

  probe.Sample(HumanAnimTypeName::Dance, 0, 0.0f, cw);
  EXPECT_GT(probe.At(kHandL).y, probe.At(kHead).y);
  EXPECT_GT(probe.At(kHandR).y, probe.At(kHead).y);

  // The limit is relative to the rest pose: hips resting at 0.9 would have to come below 0.8.
  probe.Sample(HumanAnimTypeName::Jump, 0, 0.3f, cw);
  EXPECT_LT(probe.At("Hips").y, restHips - 0.1f) << "crouched for the take-off";

  // The same difference is taken with the feet swapped at the later time, so a clip that keeps one
  // foot ahead fails one of the two checks.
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
  // The midpoint of both hands stands for the rope: hands at x -0.2 and 0.0 give -0.1, which
  // passes the limit of -0.05. It is stored because the next Sample overwrites the pose.
  float leftPull = (probe.At(kHandL).x + probe.At(kHandR).x) * 0.5f;
  probe.Sample(HumanAnimTypeName::Tug_Pull_Right, 0, 0.25f, cw);
  float rightPull = (probe.At(kHandL).x + probe.At(kHandR).x) * 0.5f;
  EXPECT_LT(leftPull, -0.05f) << "the rope is on the left";
  EXPECT_GT(rightPull, 0.05f);
}

}  // namespace
}  // namespace contestants_test
