#pragma once
// The ears of the scene, usually on the main camera: placed sources are heard from its
// position, panned along its right axis. The first enabled listener counts; without one,
// placed sounds play unplaced. The global volume, mute and pause live here too; they are
// process-wide and outlast any audio system, so a setting made before the audio starts holds.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  // 0..1, multiplies everything.
  static float volume() { return volume_; }
  static void SetVolume(float volume);
  // Silences everything at once; voices keep their place, so unmuting picks up mid-sound.
  static bool muted() { return muted_; }
  static void SetMuted(bool muted) { muted_ = muted; }
  // Voices hold where they are and the output is silent until resumed.
  static bool pause() { return pause_; }
  static void SetPause(bool pause) { pause_ = pause; }
  static void ResetGlobals();

  // The listener placed sources are heard from, or none.
  static AudioListener* Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline float volume_ = 1.0f;
  static inline bool muted_ = false;
  static inline bool pause_ = false;
  static inline std::vector<Ref<AudioListener>> enabled_;
};

}  // namespace engine
