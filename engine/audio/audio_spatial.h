#pragma once
// How a source's place turns into a left and a right gain. Distance follows the inverse
// (logarithmic) roll-off: full volume within minDistance, minDistance / distance beyond it,
// held at its maxDistance value further out. Pan is the balance law: the centre plays both
// channels at full gain, a pan of +1 silences the left. spatialBlend 0 is a plain 2D sound,
// 1 fully placed; in between mixes the two.
#include "engine/core/vector3.h"

namespace engine {

struct SpatialInput {
  float volume = 1.0f;
  float spatialBlend = 0.0f;  // 0..1
  float panStereo = 0.0f;     // -1..1, the 2D part's pan
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  Vector3 sourcePosition;
  bool hasListener = false;  // without one, placed sounds play as 2D
  Vector3 listenerPosition;
  Vector3 listenerRight = Vector3::right;
};

struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

float DistanceAttenuation(float distance, float minDistance, float maxDistance);
StereoGain ComputeStereoGain(const SpatialInput& input);

}  // namespace engine
