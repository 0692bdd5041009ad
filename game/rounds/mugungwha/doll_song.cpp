/*
 * Drives one AudioSource on the doll: Sing starts the clip at normal pitch, FitTo then changes the
 * pitch to meet a deadline, and Hush stops it.
 */
#include "game/rounds/mugungwha/doll_song.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "game/common/game_sounds.h"

namespace marudo::doll_song {
namespace {

engine::AudioSource& SourceOf(engine::GameObject& doll) {
  engine::AudioSource* source = doll.GetComponent<engine::AudioSource>();
  if (source == nullptr) {
    source = &doll.AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
  }
  return *source;
}

}  // namespace

void Sing(engine::GameObject& doll) {
  engine::AudioSource& source = SourceOf(doll);
  source.clip = GameSounds::Clip(GameSoundName::DollSong);
  source.volume = GameSounds::Volume(GameSoundName::DollSong);
  source.pitch = 1.0f;
  source.Play();
}

void FitTo(engine::GameObject& doll, float seconds) {
  engine::AudioSource& source = SourceOf(doll);
  if (!source.clip || seconds <= 0.0f) return;
  if (!source.isPlaying()) source.Play();
  const float left = source.clip->length() - source.time();
  // With 3 s of tune left and 1.5 s to fill, the pitch is 2; 0.4 s left for 1 s asks for 0.4, is
  // held at 0.5 and ends early.
  source.pitch = std::clamp(left / seconds, kSlowest, kFastest);
}

void Hush(engine::GameObject& doll) {
  if (engine::AudioSource* source = doll.GetComponent<engine::AudioSource>()) source->Stop();
}

}  // namespace marudo::doll_song
