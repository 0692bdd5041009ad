/*
 * Computes the left and right gain of one sound from its volume, pan and position relative to the
 * listener, keeping no state between calls. ComputeStereoGain takes the roll-off from
 * DistanceAttenuation, then mixes the placed and 2D results.
 */
#include "engine/audio/audio_spatial.h"

#include <algorithm>

namespace engine {

float DistanceAttenuation(float distance, float minDistance, float maxDistance) {
  const float near = std::max(minDistance, 1e-4f);
  // std::clamp needs low <= high, so a maxDistance below near is raised to it.
  const float far = std::max(maxDistance, near);
  const float d = std::clamp(distance, near, far);
  return near / d;
}

StereoGain ComputeStereoGain(const SpatialInput& input) {
  const float blend = input.hasListener ? std::clamp(input.spatialBlend, 0.0f, 1.0f) : 0.0f;
  float attenuation = 1.0f;
  float placedPan = 0.0f;
  if (blend > 0.0f) {
    const Vector3 offset = input.sourcePosition - input.listenerPosition;
    const float distance = offset.magnitude();
    attenuation = DistanceAttenuation(distance, input.minDistance, input.maxDistance);
    // On top of the listener there is no direction to normalize, so the placed pan stays centred.
    if (distance > 1e-5f) {
      placedPan = std::clamp(Vector3::Dot(offset / distance, Vector3::Normalize(input.listenerRight)), -1.0f, 1.0f);
    }
  }
  // An attenuation of 0.25 at blend 0.5 gives a factor of 0.625.
  const float gain = std::max(0.0f, input.volume) * (1.0f + (attenuation - 1.0f) * blend);
  const float pan = std::clamp(placedPan * blend + std::clamp(input.panStereo, -1.0f, 1.0f) * (1.0f - blend), -1.0f, 1.0f);
  return StereoGain{gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

}  // namespace engine
