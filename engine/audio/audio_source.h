#pragma once
// A sound emitter on an object: its clip (Play, Stop, looping, play on awake) and any number
// of overlapping one-shots, all at the source's volume and pitch and, with spatialBlend above
// 0, placed where the object is. The voices follow changes to the fields every frame and end
// when the source is disabled or destroyed. Without a running audio system nothing plays.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/behaviour.h"
#include "engine/core/vector3.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; 2 is an octave up and half as long
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0.0f;  // 0: 2D, 1: placed
  float panStereo = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  // Restarts the clip from the beginning (a clip already playing is cut).
  void Play();
  // Overlaps: does not cut the clip or earlier one-shots. volumeScale multiplies the volume.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // The clip and every one-shot.
  void Stop();
  // The clip or any one-shot is sounding.
  bool isPlaying() const;
  // Seconds into the clip (0 when it is not playing).
  float time() const;

  // A fire-and-forget placed sound with no object of its own.
  static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume = 1.0f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  VoiceHandle main_;
  std::vector<VoiceHandle> oneShots_;
};

}  // namespace engine
