// Standing, running, stopping, dancing and jumping.
#include "content/contestants/clip_maker.h"
#include "content/contestants/human_clip_sets.h"

namespace content {

namespace {

using engine::Vector3;
using marudo::AnimType;
using marudo::HumanAnimTypeName;

constexpr Bone kHips = Bone::Hips, kSpine = Bone::Spine, kChest = Bone::Chest, kNeck = Bone::Neck, kHead = Bone::Head;
constexpr Bone kArmL = Bone::UpperArm_L, kForeL = Bone::LowerArm_L, kArmR = Bone::UpperArm_R, kForeR = Bone::LowerArm_R;
constexpr Bone kLegL = Bone::UpperLeg_L, kShinL = Bone::LowerLeg_L, kFootL = Bone::Foot_L;
constexpr Bone kLegR = Bone::UpperLeg_R, kShinR = Bone::LowerLeg_R, kFootR = Bone::Foot_R;

AnimType Set(HumanAnimTypeName name, std::vector<std::shared_ptr<engine::AnimationClip>> clips) {
  AnimType type;
  type.humanAnimTypeName = name;
  type.animClips = std::move(clips);
  return type;
}

// Arms relaxed a little away from the body.
Pose Stand(float breath = 0.0f, Vector3 hips = {}) {
  // The z angles take both arms 6 degrees outwards: minus on the left, plus on the right. The
  // breath is a forward lean of the chest in degrees.
  return {{{kChest, {breath, 0, 0}}, {kArmL, {0, 0, -6}}, {kArmR, {0, 0, 6}}, {kForeL, {-8, 0, 0}}, {kForeR, {-8, 0, 0}}}, hips};
}

std::shared_ptr<engine::AnimationClip> IdleBreathing() {
  return MakeBodyClip("Idle_Breathing", true,
                      {{0.0f, Stand(0.0f)}, {1.0f, Stand(3.0f, {0, -0.008f, 0})}, {2.0f, Stand(0.0f)}});
}

std::shared_ptr<engine::AnimationClip> IdleLookAround() {
  auto look = [](float yaw, float tilt) {
    Pose p = Stand(1.0f);
    // Stand lists neither head nor hips, so these are their first entries. A second entry for a
    // bone it does list would be ignored by AngleOf.
    p.angles.push_back({kHead, {0, yaw, 0}});
    p.angles.push_back({kHips, {0, 0, tilt}});
    // Shifts the hips towards the side they tilt to: a tilt of 2 gives 8 mm to the left (-x).
    p.hips = {tilt * -0.004f, 0, 0};
    return p;
  };
  return MakeBodyClip("Idle_LookAround", true,
                      {{0.0f, look(0, 0)}, {0.7f, look(25, 2)}, {1.4f, look(0, 0)}, {2.1f, look(-25, -2)}, {2.8f, look(0, 0)}});
}

std::shared_ptr<engine::AnimationClip> IdleWeightShift() {
  auto shift = [](float side) {
    // With side 1 the hips move 2 cm to the left and the right knee bends 12 degrees; -1 is the
    // reverse. The chest tilts against the hips and the head against the chest. The knee a pose
    // leaves out is straight at that key, because the other pose moves it.
    return Pose{{{kHips, {0, 0, 3 * side}},
                 {kChest, {0, 0, -4 * side}},
                 {kHead, {0, 0, 2 * side}},
                 {side > 0 ? kShinR : kShinL, {12, 0, 0}},
                 {kArmL, {-5, 0, -8}},
                 {kArmR, {-5, 0, 8}},
                 {kForeL, {-15, 0, 0}},
                 {kForeR, {-15, 0, 0}}},
                {-0.02f * side, -0.01f, 0}};
  };
  return MakeBodyClip("Idle_WeightShift", true, {{0.0f, shift(1)}, {1.5f, shift(-1)}, {3.0f, shift(1)}});
}

// One half of a running cycle: the left leg reaching forward, the right pushing off behind.
Pose Stride(float swing, float lean, float armSwing) {
  // Arms swing against the legs, and the head takes back half the chest's lean. With swing 45 and
  // lean 14, the left thigh goes 45 forward, the right 31.5 back and the head tips back 7.
  return {{{kChest, {lean, 0, 0}},
           {kHead, {-lean * 0.5f, 0, 0}},
           {kLegL, {-swing, 0, 0}},
           {kShinL, {25, 0, 0}},
           {kLegR, {swing * 0.7f, 0, 0}},
           {kShinR, {75, 0, 0}},
           {kFootR, {-20, 0, 0}},
           {kArmL, {armSwing, 0, -8}},
           {kArmR, {-armSwing, 0, 8}},
           {kForeL, {-85, 0, 0}},
           {kForeR, {-85, 0, 0}}},
          {0, -0.025f, 0}};
}

// The moment between strides. The thighs are not listed, so they hang straight, and the hips are 4
// cm higher than in Stride (0.015 against -0.025). Left and right match, so no mirrored version is
// needed.
Pose Passing(float lean) {
  Pose p{{{kChest, {lean, 0, 0}}, {kHead, {-lean * 0.5f, 0, 0}}, {kShinL, {40, 0, 0}}, {kShinR, {40, 0, 0}},
          {kForeL, {-85, 0, 0}}, {kForeR, {-85, 0, 0}}, {kArmL, {0, 0, -8}}, {kArmR, {0, 0, 8}}},
         {0, 0.015f, 0}};
  return p;
}

std::shared_ptr<engine::AnimationClip> RunCycle(std::string name, float period, float swing, float lean, float arms) {
  // Two strides make a cycle, the second mirrored. For a period of 0.6 the keys fall at 0, 0.15,
  // 0.3, 0.45 and 0.6, and the last repeats the first so the loop closes.
  float q = period / 4.0f;
  return MakeBodyClip(std::move(name), true,
                      {{0.0f, Stride(swing, lean, arms)},
                       {q, Passing(lean)},
                       {2 * q, Mirror(Stride(swing, lean, arms))},
                       {3 * q, Passing(lean)},
                       {period, Stride(swing, lean, arms)}});
}

std::shared_ptr<engine::AnimationClip> RunStop() {
  // Leans back with the left leg ahead, the arms out and the hips low. The clip enters it from a
  // stride and leaves it for Stand, the pose Idle_Breathing begins with.
  Pose brace{{{kChest, {-12, 0, 0}},
              {kLegL, {-35, 0, 0}},
              {kShinL, {10, 0, 0}},
              {kLegR, {20, 0, 0}},
              {kShinR, {35, 0, 0}},
              {kArmL, {-30, 0, -45}},
              {kArmR, {-30, 0, 45}},
              {kForeL, {-30, 0, 0}},
              {kForeR, {-30, 0, 0}}},
             {0, -0.05f, -0.03f}};
  return MakeBodyClip("RunStop", false, {{0.0f, Stride(40, 14, 35)}, {0.15f, brace}, {0.5f, Stand()}});
}

std::shared_ptr<engine::AnimationClip> DanceArmsUp() {
  auto wave = [](float side, float bounce) {
    // Both arms get the same 20 * side, so they sway together: at side 1 the z angles are 5 and
    // 35, at -1 they are -35 and -5. A bounce of 0.05 drops the hips 5 cm and bends the knees 10
    // degrees.
    return Pose{{{kArmL, {-165, 0, -15 + 20 * side}},
                 {kArmR, {-165, 0, 15 + 20 * side}},
                 {kForeL, {-20, 0, 0}},
                 {kForeR, {-20, 0, 0}},
                 {kHips, {0, 15 * side, 0}},
                 {kChest, {0, 0, -6 * side}},
                 {kHead, {0, 0, 8 * side}},
                 {kShinL, {bounce * 200, 0, 0}},
                 {kShinR, {bounce * 200, 0, 0}}},
                {0, -bounce, 0}};
  };
  return MakeBodyClip("Dance_ArmsUp", true,
                      {{0.0f, wave(1, 0.0f)}, {0.25f, wave(0, 0.05f)}, {0.5f, wave(-1, 0.0f)}, {0.75f, wave(0, 0.05f)}, {1.0f, wave(1, 0.0f)}});
}

std::shared_ptr<engine::AnimationClip> DanceDisco() {
  // The right arm goes from up and out to down across the body while the left keeps its angles.
  // The left thigh steps out here; the other pose does not list it, so it returns to rest.
  Pose up{{{kArmR, {-150, 0, 35}},
           {kForeR, {-10, 0, 0}},
           {kArmL, {10, 0, -25}},
           {kForeL, {-40, 0, 0}},
           {kHips, {0, -20, -4}},
           {kChest, {0, 10, 5}},
           {kHead, {-10, 20, 0}},
           {kLegL, {-10, 0, -12}},
           {kShinL, {20, 0, 0}}},
          {0.03f, -0.02f, 0}};
  Pose down{{{kArmR, {-20, 0, -35}},
             {kForeR, {-60, 0, 0}},
             {kArmL, {10, 0, -25}},
             {kForeL, {-40, 0, 0}},
             {kHips, {0, 10, 3}},
             {kChest, {10, -5, -4}},
             {kHead, {10, -10, 0}},
             {kShinL, {35, 0, 0}},
             {kShinR, {35, 0, 0}}},
            {-0.02f, -0.06f, 0}};
  return MakeBodyClip("Dance_Disco", true, {{0.0f, up}, {0.6f, down}, {1.2f, up}});
}

std::shared_ptr<engine::AnimationClip> DanceCheer() {
  // Thigh, shin and foot add up to -45 + 80 - 35 = 0, which keeps the soles level in the crouch.
  Pose crouch{{{kArmL, {-60, 0, -20}}, {kArmR, {-60, 0, 20}}, {kForeL, {-90, 0, 0}}, {kForeR, {-90, 0, 0}}, {kChest, {15, 0, 0}},
               {kLegL, {-45, 0, 0}}, {kShinL, {80, 0, 0}}, {kFootL, {-35, 0, 0}}, {kLegR, {-45, 0, 0}}, {kShinR, {80, 0, 0}},
               {kFootR, {-35, 0, 0}}},
              {0, -0.12f, 0}};
  Pose leap{{{kArmL, {-160, 0, -35}}, {kArmR, {-160, 0, 35}}, {kChest, {-8, 0, 0}}, {kHead, {-15, 0, 0}}, {kFootL, {25, 0, 0}},
             {kFootR, {25, 0, 0}}},
            {0, 0.1f, 0}};
  // Two equal leap keys hold the pose from 0.3 to 0.5 s.
  return MakeBodyClip("Dance_Cheer", true, {{0.0f, crouch}, {0.3f, leap}, {0.5f, leap}, {0.8f, crouch}});
}

// Crouches over the first 0.44 s (the wind-up the jump routine waits for), takes off, tucks in
// the air and lands.
std::shared_ptr<engine::AnimationClip> Jump() {
  // The leg angles cancel here too, -60 + 100 - 40 = 0, so the feet stay level.
  Pose crouch{{{kChest, {25, 0, 0}}, {kHead, {-15, 0, 0}}, {kArmL, {55, 0, -10}}, {kArmR, {55, 0, 10}},
               {kLegL, {-60, 0, 0}}, {kShinL, {100, 0, 0}}, {kFootL, {-40, 0, 0}}, {kLegR, {-60, 0, 0}},
               {kShinR, {100, 0, 0}}, {kFootR, {-40, 0, 0}}},
              {0, -0.16f, -0.04f}};
  Pose takeOff{{{kChest, {-5, 0, 0}}, {kArmL, {-150, 0, -10}}, {kArmR, {-150, 0, 10}}, {kFootL, {30, 0, 0}}, {kFootR, {30, 0, 0}}},
               {0, 0.02f, 0}};
  Pose tuck{{{kChest, {15, 0, 0}}, {kArmL, {-90, 0, -20}}, {kArmR, {-90, 0, 20}}, {kForeL, {-30, 0, 0}}, {kForeR, {-30, 0, 0}},
             {kLegL, {-70, 0, 0}}, {kShinL, {90, 0, 0}}, {kLegR, {-70, 0, 0}}, {kShinR, {90, 0, 0}}},
            {0, 0.05f, 0}};
  // Lands with the crouch's angles but the hips less low, -0.1 against -0.16, and not shifted
  // back.
  Pose land = crouch;
  land.hips = {0, -0.1f, 0};
  // The take-off key belongs at 0.44 s, where the jump routine's wait ends; moving it would put
  // the clip out of step with that routine.
  return MakeBodyClip("Jump", false,
                      {{0.0f, Stand()}, {0.3f, crouch}, {0.44f, takeOff}, {0.75f, tuck}, {1.05f, land}, {1.3f, Stand()}});
}

}  // namespace

// Makes new clips on each call; ContestantAnimCategoryPlans keeps the result of one call. Run_Dash
// has a shorter period than Run_Sprint, with longer strides, more lean and wider arm swings.
std::vector<AnimType> LocomotionClipSets() {
  return {
      Set(HumanAnimTypeName::Idle, {IdleBreathing(), IdleLookAround(), IdleWeightShift()}),
      Set(HumanAnimTypeName::Run, {RunCycle("Run_Sprint", 0.6f, 45, 14, 40), RunCycle("Run_Dash", 0.5f, 55, 22, 55)}),
      Set(HumanAnimTypeName::RunStop, {RunStop()}),
      Set(HumanAnimTypeName::Dance, {DanceArmsUp(), DanceDisco(), DanceCheer()}),
      Set(HumanAnimTypeName::Jump, {Jump()}),
  };
}

}  // namespace content
