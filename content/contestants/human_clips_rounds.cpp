// The poses and moves the rounds ask for: marbles, tug of war, fighting, the doll's light
// calls, freezing, fear and sneaking.
#include <algorithm>

#include "content/contestants/clip_maker.h"
#include "content/contestants/human_clip_sets.h"

namespace content {

namespace {

using engine::Vector3;
using marudo::AnimType;
using marudo::HumanAnimTypeName;

// Builds the keyframed body clips for the rounds and groups them by animation name. Small pose
// functions take a number such as sway, lean or shake, clip functions place those poses at times
// in seconds and pass them to MakeBodyClip, and RoundClipSets wraps the results in one AnimType
// per name. Variants come from a base pose through Add or Mirror, so a change to the base carries
// into them. The looping clips begin and end on the same pose, so that the wrap shows no jump. No
// clip is kept here: every call of RoundClipSets builds a fresh set.
constexpr Bone kHips = Bone::Hips, kChest = Bone::Chest, kHead = Bone::Head;
constexpr Bone kArmL = Bone::UpperArm_L, kForeL = Bone::LowerArm_L, kArmR = Bone::UpperArm_R, kForeR = Bone::LowerArm_R;
constexpr Bone kLegL = Bone::UpperLeg_L, kShinL = Bone::LowerLeg_L, kFootL = Bone::Foot_L;
constexpr Bone kLegR = Bone::UpperLeg_R, kShinR = Bone::LowerLeg_R, kFootR = Bone::Foot_R;

using Clip = std::shared_ptr<engine::AnimationClip>;

// Fills in just the name and the clips; other AnimType fields keep their defaults. One name may
// own several clips, as Attack does with three.
AnimType Set(HumanAnimTypeName name, std::vector<Clip> clips) {
  AnimType type;
  type.humanAnimTypeName = name;
  type.animClips = std::move(clips);
  return type;
}

// The pose with some bones set anew (replacing what it had for them) and the hips moved on.
Pose Add(Pose pose, std::vector<std::pair<Bone, Vector3>> changes, Vector3 hips = {}) {
  // Angles replace and don't add up: Guard(0) has the right upper arm at -40, and the overhead
  // wind-up asking for -195 gets -195, not -235.
  for (auto& [bone, angle] : changes) {
    // The init capture copies the bone because a structured binding can't be captured by name in a
    // lambda before C++20.
    auto same = std::find_if(pose.angles.begin(), pose.angles.end(), [bone = bone](const auto& e) { return e.first == bone; });
    if (same != pose.angles.end()) {
      same->second = angle;
    } else {
      // A bone the base pose lacks is appended, which is how the stride wobble gains a head tilt
      // that its frozen pose doesn't have.
      pose.angles.push_back({bone, angle});
    }
  }
  // Unlike the angles, the hips offset is added to what is there: Guard(0) at -0.06 with the
  // smash's -0.05 ends at -0.11.
  pose.hips = pose.hips + hips;
  return pose;
}

// --- Marbles: the right hand holds the marbles in front of the body.
Pose HoldMarbles(float sway) {
  // Sway runs from -1 to 1 and rolls the chest against the head and hips: at 1 the head gets 4
  // degrees, the chest -2 and the hips 2. A sway of 0 is the upright middle from which the stop,
  // show and hide clips start.
  return {{{kArmR, {-35, 0, -10}}, {kForeR, {-75, 0, 0}}, {kArmL, {0, 0, -6}}, {kForeL, {-10, 0, 0}},
           {kHead, {8, 0, 4 * sway}}, {kChest, {2, 0, -2 * sway}}, {kHips, {0, 0, 2 * sway}}},
          {-0.01f * sway, 0, 0}};
}

Clip MarbleIdleHold() {
  return MakeBodyClip("Marble_Idle_Hold", true, {{0.0f, HoldMarbles(1)}, {1.2f, HoldMarbles(-1)}, {2.4f, HoldMarbles(1)}});
}

Clip MarbleIdleHandsBehind() {
  auto pose = [](float yaw) {
    return Pose{{{kArmL, {30, 0, 12}}, {kArmR, {30, 0, -12}}, {kForeL, {-35, 0, 0}}, {kForeR, {-35, 0, 0}},
                 {kChest, {-3, 0, 0}}, {kHead, {-5, yaw, 0}}}};
  };
  // The head turns through 24 degrees in 1.5 s and back in the same time, while arms and chest
  // stay still.
  return MakeBodyClip("Marble_Idle_HandsBehind", true, {{0.0f, pose(-12)}, {1.5f, pose(12)}, {3.0f, pose(-12)}});
}

Clip MarbleStop() {
  Pose clasp{{{kArmR, {-45, 0, -18}}, {kForeR, {-80, 0, 0}}, {kArmL, {-45, 0, 18}}, {kForeL, {-80, 0, 0}}, {kHead, {15, 0, 0}},
              {kChest, {8, 0, 0}}}};
  // Ends on the clasp with no key leading back to the holding pose.
  return MakeBodyClip("Marble_Stop", false, {{0.0f, HoldMarbles(0)}, {0.4f, clasp}});
}

Clip MarbleShow() {
  Pose present{{{kArmR, {-85, 0, -5}}, {kForeR, {-10, 0, 0}}, {kChest, {12, 0, 0}}, {kHead, {15, 0, 0}}, {kArmL, {0, 0, -6}}}};
  // The same pose at 0.35 and 0.6 keeps the hand still for a quarter of a second; a single key
  // would end the clip the moment the arm arrives.
  return MakeBodyClip("Marble_Show", false, {{0.0f, HoldMarbles(0)}, {0.35f, present}, {0.6f, present}});
}

Clip MarbleHide() {
  Pose hidden{{{kArmR, {35, 0, -10}}, {kForeR, {-40, 0, 0}}, {kHips, {0, -15, 0}}, {kChest, {0, -10, 0}}, {kHead, {0, 20, 0}},
               {kArmL, {-20, 0, -10}}, {kForeL, {-30, 0, 0}}}};
  // Same timing as the show clip: 0.35 s to get there, then 0.25 s of holding.
  return MakeBodyClip("Marble_Hide", false, {{0.0f, HoldMarbles(0)}, {0.35f, hidden}, {0.6f, hidden}});
}

// --- Tug of war: the rope runs past the body's left side; the Right clips are the mirror.
Pose TugHold(float lean, float reach, Vector3 hips) {
  // The chest pitches by -lean and the head gives half of it back, so a lean of 38 sets the chest
  // to -38 and the head to 19. Reach is subtracted from both upper arm angles: 15 gives -75 and
  // -85, while -10 gives -50 and -60. The legs are fixed, so the motion comes from the upper body
  // and the hips offset.
  return {{{kHips, {0, 25, 0}},
           {kChest, {-lean, -20, 0}},
           {kHead, {lean * 0.5f, -15, 0}},
           {kArmL, {-60 - reach, 0, 5}},
           {kArmR, {-70 - reach, 0, -35}},
           {kForeL, {-25, 0, 0}},
           {kForeR, {-30, 0, 0}},
           {kLegL, {-35, 0, 0}},
           {kShinL, {25, 0, 0}},
           {kFootL, {10, 0, 0}},
           {kLegR, {20, 0, 0}},
           {kShinR, {30, 0, 0}}},
          hips};
}

std::vector<PoseKey> TugIdleKeys() {
  // The idle strains by just 4 degrees of lean and 3 of reach; the larger numbers are left for the
  // pull.
  return {{0.0f, TugHold(20, 0, {0, -0.06f, 0})}, {0.8f, TugHold(24, 3, {0, -0.07f, -0.01f})}, {1.6f, TugHold(20, 0, {0, -0.06f, 0})}};
}

std::vector<PoseKey> TugPullKeys() {
  // One heave takes 0.25 s: the lean goes from 10 to 38 while the hips drop from -0.05 to -0.1 and
  // slide back from 0.03 to -0.06. The return takes equally long.
  return {{0.0f, TugHold(10, 15, {0, -0.05f, 0.03f})},
          {0.25f, TugHold(38, -10, {0, -0.1f, -0.06f})},
          {0.5f, TugHold(10, 15, {0, -0.05f, 0.03f})}};
}

// Works on its own copy of the keys and changes the poses alone. The times stay as they were, so
// the left and right clips run in step.
std::vector<PoseKey> Mirrored(std::vector<PoseKey> keys) {
  for (PoseKey& key : keys) key.pose = Mirror(key.pose);
  return keys;
}

// --- Fighting: the hammer (when worn) is in the right hand.
Pose Guard(float bounce) {
  // Bounce lowers the hips further, so 0.025 puts them at -0.085. Guard(0) is also the first and
  // last key of the overhead, swing and hit clips, which lets them join onto the fight idle
  // without a jump.
  return {{{kHips, {0, 20, 0}},
           {kChest, {8, -10, 0}},
           {kHead, {-5, -10, 0}},
           {kArmL, {-50, 0, 15}},
           {kForeL, {-110, 0, 0}},
           {kArmR, {-40, 0, -10}},
           {kForeR, {-100, 0, 0}},
           {kLegL, {-25, 0, -8}},
           {kShinL, {35, 0, 0}},
           {kLegR, {15, 0, 8}},
           {kShinR, {35, 0, 0}}},
          {0, -0.06f - bounce, 0}};
}

Clip FightIdle() {
  return MakeBodyClip("FightIdle", true, {{0.0f, Guard(0)}, {0.4f, Guard(0.025f)}, {0.8f, Guard(0)}});
}

Clip AttackOverhead() {
  // The right upper arm goes from -40 to -195 and then to -55, steps of 155 and 140 degrees about
  // X. Keep each step below 180, or an interpolation that takes the shorter turn would swing the
  // arm the other way round.
  Pose windUp = Add(Guard(0), {{kArmR, {-195, 0, 5}}, {kForeR, {-20, 0, 0}}, {kChest, {-15, 0, 0}}});
  Pose smash = Add(Guard(0), {{kArmR, {-55, 0, -5}}, {kForeR, {-5, 0, 0}}, {kChest, {30, 0, 0}}, {kHead, {15, 0, 0}}}, {0, -0.05f, 0.04f});
  // The blow itself takes 0.12 s after a 0.3 s wind-up. The smash pose is then held for 0.13 s so
  // the impact can be seen before the guard returns.
  return MakeBodyClip("Attack_Overhead", false, {{0.0f, Guard(0)}, {0.3f, windUp}, {0.42f, smash}, {0.55f, smash}, {0.8f, Guard(0)}});
}

Clip AttackSwing() {
  // Chest and hips turn together: between the two poses the chest yaws from 55 to -60 and the hips
  // from 35 to -20. That is 115 and 55 degrees within 0.12 s.
  Pose back = Add(Guard(0), {{kArmR, {-70, 0, 75}}, {kForeR, {-30, 0, 0}}, {kChest, {0, 55, 0}}, {kHips, {0, 35, 0}}});
  Pose through = Add(Guard(0), {{kArmR, {-90, 0, -40}}, {kForeR, {-10, 0, 0}}, {kChest, {10, -60, 0}}, {kHips, {0, -20, 0}}});
  return MakeBodyClip("Attack_Swing", false, {{0.0f, Guard(0)}, {0.28f, back}, {0.4f, through}, {0.5f, through}, {0.75f, Guard(0)}});
}

Clip AttackKick() {
  // These poses are written from scratch and not on top of Guard, because the legs do the work.
  // The right thigh goes from 40 to -85 while its knee straightens from 80 to 5.
  Pose windUp{{{kLegR, {40, 0, 0}}, {kShinR, {80, 0, 0}}, {kChest, {10, 0, 0}}, {kArmL, {-30, 0, -40}}, {kArmR, {20, 0, 35}},
               {kShinL, {15, 0, 0}}},
              {0, -0.03f, 0}};
  Pose kick{{{kLegR, {-85, 0, 0}}, {kShinR, {5, 0, 0}}, {kFootR, {20, 0, 0}}, {kChest, {-18, 0, 0}}, {kArmL, {-50, 0, -45}},
             {kArmR, {30, 0, 40}}, {kShinL, {10, 0, 0}}},
            {0, 0.0f, -0.04f}};
  // Starts and ends on an empty pose, where the two arm attacks use the guard.
  return MakeBodyClip("Attack_Kick", false, {{0.0f, Pose{}}, {0.25f, windUp}, {0.4f, kick}, {0.5f, kick}, {0.8f, Pose{}}});
}

Clip Hit() {
  Pose recoil = Add(Guard(0), {{kChest, {-28, 10, 0}}, {kHead, {-35, 0, 10}}, {kArmL, {-30, 0, -55}}, {kArmR, {-30, 0, 55}},
                               {kForeL, {-20, 0, 0}}, {kForeR, {-20, 0, 0}}},
                    {0, 0, -0.06f});
  // The recoil arrives in 0.12 s and takes 0.38 s to settle, so the hit reads as sudden.
  return MakeBodyClip("Hit", false, {{0.0f, Guard(0)}, {0.12f, recoil}, {0.5f, Guard(0)}});
}

Clip PowerUp() {
  Pose gather{{{kChest, {25, 0, 0}}, {kHead, {20, 0, 0}}, {kArmL, {-30, 0, 20}}, {kArmR, {-30, 0, -20}}, {kForeL, {-100, 0, 0}},
               {kForeR, {-100, 0, 0}}, {kLegL, {-30, 0, -10}}, {kShinL, {50, 0, 0}}, {kLegR, {-30, 0, 10}}, {kShinR, {50, 0, 0}}},
              {0, -0.1f, 0}};
  Pose flex{{{kChest, {-12, 0, 0}}, {kHead, {-20, 0, 0}}, {kArmL, {0, 0, -85}}, {kArmR, {0, 0, 85}}, {kForeL, {-110, 0, 0}},
             {kForeR, {-110, 0, 0}}, {kLegL, {0, 0, -10}}, {kLegR, {0, 0, 10}}},
            {0, 0.02f, 0}};
  // Crouches by 0.1, rises to 0.02 above the rest height and stays flexed from 0.6 s on. The clip
  // ends on the flex, not on the rest pose.
  return MakeBodyClip("PowerUp", false, {{0.0f, Pose{}}, {0.35f, gather}, {0.6f, flex}, {1.0f, flex}});
}

// --- The doll's light calls: singing with the eyes covered, then the stare.
Clip GreenLight() {
  // Head and hips roll one way and the chest the other: a sway of 1 gives 8, 3 and -4 degrees,
  // with the hips moved 0.015 to the side.
  auto sing = [](float sway) {
    return Pose{{{kArmL, {-125, 0, 20}}, {kArmR, {-125, 0, -20}}, {kForeL, {-70, 0, 0}}, {kForeR, {-70, 0, 0}}, {kHead, {15, 0, 8 * sway}},
                 {kChest, {5, 0, -4 * sway}}, {kHips, {0, 0, 3 * sway}}},
                {-0.015f * sway, 0, 0}};
  };
  return MakeBodyClip("GreenLight", true, {{0.0f, sing(1)}, {0.5f, sing(-1)}, {1.0f, sing(1)}});
}

Clip RedLight() {
  // Lean moves nothing but the head's pitch, between -5 and -1 degrees, so the stare stays nearly
  // still.
  auto stare = [](float lean) {
    return Pose{{{kArmL, {0, 0, -20}}, {kArmR, {0, 0, 20}}, {kForeL, {-45, 0, 0}}, {kForeR, {-45, 0, 0}}, {kHead, {-5 + lean, 0, 0}},
                 {kChest, {-4, 0, 0}}}};
  };
  return MakeBodyClip("RedLight", true, {{0.0f, stare(0)}, {1.0f, stare(4)}, {2.0f, stare(0)}});
}

// --- Freezing mid-stride at a red light, with a small wobble.
Clip RedLightStopStride() {
  Pose frozen{{{kChest, {10, 0, 0}}, {kLegL, {-30, 0, 0}}, {kShinL, {15, 0, 0}}, {kLegR, {25, 0, 0}}, {kShinR, {40, 0, 0}},
               {kArmL, {30, 0, -8}}, {kArmR, {-30, 0, 8}}, {kForeL, {-70, 0, 0}}, {kForeR, {-70, 0, 0}}},
              {0, -0.03f, 0}};
  Pose wobble = Add(frozen, {{kHead, {0, 0, 3}}}, {0.005f, 0, 0});
  // The stride is reached in 0.15 s, which makes the stop look abrupt. The wobble peaks at 0.45 s
  // and the last key is the frozen pose again.
  return MakeBodyClip("RedLightStop_Stride", false, {{0.0f, Pose{}}, {0.15f, frozen}, {0.45f, wobble}, {0.8f, frozen}});
}

Clip RedLightStopBalance() {
  Pose frozen{{{kChest, {5, 0, 4}}, {kLegL, {-20, 0, -10}}, {kShinL, {50, 0, 0}}, {kArmL, {-10, 0, -70}}, {kArmR, {-10, 0, 70}},
               {kForeL, {-15, 0, 0}}, {kForeR, {-15, 0, 0}}},
              {0.02f, 0, 0}};
  // The offset is added to the frozen one, so the hips shift from 0.02 to 0.01 while they roll by
  // 3 degrees.
  Pose wobble = Add(frozen, {{kHips, {0, 0, -3}}}, {-0.01f, 0, 0});
  return MakeBodyClip("RedLightStop_Balance", false, {{0.0f, Pose{}}, {0.15f, frozen}, {0.5f, wobble}, {0.9f, frozen}});
}

// --- Fear: cowering behind raised arms, trembling.
Clip Fear() {
  auto cower = [](float shake) {
    return Pose{{{kChest, {22, 0, shake}}, {kHead, {25, 0, -shake}}, {kArmL, {-100, 0, 25}}, {kArmR, {-100, 0, -25}},
                 {kForeL, {-100, 0, 0}}, {kForeR, {-100, 0, 0}}, {kLegL, {-30, 0, -5}}, {kShinL, {55, 0, 0}},
                 {kLegR, {-30, 0, 5}}, {kShinR, {55, 0, 0}}},
                {shake * 0.003f, -0.1f, -0.02f}};
  };
  // One tremble lasts 0.16 s, and the 0.32 s loop holds two of them, roughly six a second.
  return MakeBodyClip("Fear", true, {{0.0f, cower(2)}, {0.08f, cower(-2)}, {0.16f, cower(2)}, {0.24f, cower(-2)}, {0.32f, cower(2)}});
}

// --- Sneaking on tiptoe, crouched, with slow high steps.
Pose Sneak(float side) {
  Pose p{{{kChest, {25, 0, -3 * side}},
          {kHead, {-15, 0, 0}},
          {kArmL, {-35, 0, 10}},
          {kArmR, {-35, 0, -10}},
          {kForeL, {-80, 0, 0}},
          {kForeR, {-80, 0, 0}},
          {kLegL, {-50, 0, 0}},
          {kShinL, {70, 0, 0}},
          {kFootL, {20, 0, 0}},
          {kLegR, {0, 0, 0}},
          {kShinR, {35, 0, 0}},
          {kFootR, {25, 0, 0}}},
         {0, -0.1f, 0}};
  // One step is written out, with the left thigh raised to -50, and the other comes from Mirror. A
  // side of 0 would count as the mirrored step.
  return side > 0 ? p : Mirror(p);
}

Clip SecretWalk() {
  return MakeBodyClip("SecretWalk", true, {{0.0f, Sneak(1)}, {0.6f, Sneak(-1)}, {1.2f, Sneak(1)}});
}

}  // namespace

// The Right tug sets mirror the very keys of the Left ones, so an edit to TugIdleKeys or
// TugPullKeys changes both sides.
std::vector<AnimType> RoundClipSets() {
  return {
      Set(HumanAnimTypeName::Marble_Idle, {MarbleIdleHold(), MarbleIdleHandsBehind()}),
      Set(HumanAnimTypeName::Marble_Stop, {MarbleStop()}),
      Set(HumanAnimTypeName::Marble_Show, {MarbleShow()}),
      Set(HumanAnimTypeName::Marble_Hide, {MarbleHide()}),
      Set(HumanAnimTypeName::Tug_Idle_Left, {MakeBodyClip("Tug_Idle_Left", true, TugIdleKeys())}),
      Set(HumanAnimTypeName::Tug_Idle_Right, {MakeBodyClip("Tug_Idle_Right", true, Mirrored(TugIdleKeys()))}),
      Set(HumanAnimTypeName::Tug_Pull_Left, {MakeBodyClip("Tug_Pull_Left", true, TugPullKeys())}),
      Set(HumanAnimTypeName::Tug_Pull_Right, {MakeBodyClip("Tug_Pull_Right", true, Mirrored(TugPullKeys()))}),
      Set(HumanAnimTypeName::FightIdle, {FightIdle()}),
      Set(HumanAnimTypeName::Attack, {AttackOverhead(), AttackSwing(), AttackKick()}),
      Set(HumanAnimTypeName::Hit, {Hit()}),
      Set(HumanAnimTypeName::PowerUp, {PowerUp()}),
      Set(HumanAnimTypeName::GreenLight, {GreenLight()}),
      Set(HumanAnimTypeName::RedLightStop, {RedLightStopStride(), RedLightStopBalance()}),
      Set(HumanAnimTypeName::RedLight, {RedLight()}),
      Set(HumanAnimTypeName::Fear, {Fear()}),
      Set(HumanAnimTypeName::SecretWalk, {SecretWalk()}),
  };
}

}  // namespace content
