#pragma once
// The one catalogue of the game's sounds, used by every round and screen: each name's
// packaged clip, loaded on first use and kept for the process (a clip that cannot be loaded
// is logged once and stays silent), and its mixing volume. Play is a 2D one-shot, PlayAt a
// placed one heard from the main camera. With no audio system running nothing plays.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/vector3.h"
#include "game/common/game_sound_name.h"

namespace marudo {

class GameSounds {
 public:
  static std::string ResourcePath(GameSoundName name);
  // 0..1, relative to the loudest sounds.
  static float Volume(GameSoundName name);
  static std::shared_ptr<engine::AudioClip> Clip(GameSoundName name);

  static void Play(GameSoundName name, float volumeScale = 1.0f);
  static void PlayAt(GameSoundName name, const engine::Vector3& position, float volumeScale = 1.0f);

  // Tests: the next Clip loads again.
  static void ForgetLoadedClips();
};

}  // namespace marudo
