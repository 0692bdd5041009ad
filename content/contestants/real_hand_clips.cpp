// The devil's real hand closing into a fist around the marbles and opening to show them.
#include "content/contestants/clip_maker.h"
#include "content/contestants/human_clip_sets.h"

namespace content {

namespace {

using marudo::AnimType;
using marudo::RealHandAnimTypeName;

PathPoseKey HandPose(float time, float curl) {
  PathPoseKey key{time, {}};
  for (const char* finger : kRealHandFingerPaths) key.angles.push_back({finger, {curl, 0, 0}});
  key.angles.push_back({kRealHandThumbPath, {curl * 0.6f, 0, -curl * 0.4f}});
  return key;
}

AnimType Set(RealHandAnimTypeName name, std::shared_ptr<engine::AnimationClip> clip) {
  AnimType type;
  type.realHandAnimTypeName = name;
  type.animClips = {std::move(clip)};
  return type;
}

constexpr float kFist = 95.0f;  // degrees of finger curl

}  // namespace

std::vector<AnimType> RealHandClipSets() {
  return {
      Set(RealHandAnimTypeName::Close, MakePathClip("RealHand_Close", false, {HandPose(0.0f, 0), HandPose(0.3f, kFist)})),
      Set(RealHandAnimTypeName::Open, MakePathClip("RealHand_Open", false, {HandPose(0.0f, kFist), HandPose(0.3f, 0)})),
  };
}

}  // namespace content
