#include "game/common/game_sounds.h"

#include <array>

#include "engine/audio/audio_system.h"

namespace marudo {
namespace {

// By table order of GameSoundName. Shots and the fanfare are the loudest; what repeats
// (steps, ticks, clicks) stays under them.
constexpr std::array<float, EnumValueCount<GameSoundName>()> kVolumes = {
    0.8f,   // DollSong
    0.7f,   // HeadTurn
    1.0f,   // Gunshot
    0.6f,   // BodyFall
    0.35f,  // Footstep
    0.5f,   // ButtonClick
    0.9f,   // ClearFanfare
    0.9f,   // FailSting
    0.7f,   // Coins
    0.5f,   // CountdownTick
};

std::array<std::shared_ptr<engine::AudioClip>, EnumValueCount<GameSoundName>()>& Loaded() {
  static std::array<std::shared_ptr<engine::AudioClip>, EnumValueCount<GameSoundName>()> clips;
  return clips;
}

std::size_t IndexOf(GameSoundName name) { return static_cast<std::size_t>(name); }

constexpr float kPlacedNearDistance = 25.0f;

}  // namespace

std::string GameSounds::ResourcePath(GameSoundName name) { return "Sounds/" + std::string(ToString(name)); }

float GameSounds::Volume(GameSoundName name) {
  const std::size_t index = IndexOf(name);
  return index < kVolumes.size() ? kVolumes[index] : 0.0f;
}

std::shared_ptr<engine::AudioClip> GameSounds::Clip(GameSoundName name) {
  const std::size_t index = IndexOf(name);
  if (index >= Loaded().size()) return nullptr;
  std::shared_ptr<engine::AudioClip>& clip = Loaded()[index];
  if (!clip) clip = engine::AudioClip::Load(ResourcePath(name));
  return clip;
}

void GameSounds::Play(GameSoundName name, float volumeScale) {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (audio == nullptr) return;
  engine::VoiceRequest request;
  request.clip = Clip(name);
  request.volumeScale = Volume(name) * volumeScale;
  audio->Play(request);
}

void GameSounds::PlayAt(GameSoundName name, const engine::Vector3& position, float volumeScale) {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (audio == nullptr) return;
  engine::VoiceRequest request;
  request.clip = Clip(name);
  request.volumeScale = Volume(name) * volumeScale;
  request.atPoint = true;
  request.point = position;
  // A round's field is a few dozen units across: where a sound comes from should steer the
  // pan, and distance only soften what happens at the far end.
  request.minDistance = kPlacedNearDistance;
  audio->Play(request);
}

void GameSounds::ForgetLoadedClips() { Loaded().fill(nullptr); }

}  // namespace marudo
