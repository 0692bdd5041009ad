/*
 * Passes play requests to the current audio system and remembers the handles it returns. One
 * handle is the main voice, replaced by each Play, and a list holds the overlapping one-shots;
 * Stop and isPlaying cover both, while time follows the main voice alone. With no current system,
 * the play calls do nothing and the queries report silence.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

namespace engine {

void AudioSource::Play() {
  AudioSystem* system = AudioSystem::Current();
  if (system == nullptr || !clip) return;
  // Stopped before main_ is overwritten, since the old voice could not be reached afterwards.
  // One-shots play on.
  system->Stop(main_);
  VoiceRequest request;
  request.clip = clip;
  request.loop = loop;
  request.owner = Ref<Behaviour>(this);
  main_ = system->Play(request);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  AudioSystem* system = AudioSystem::Current();
  if (system == nullptr || !oneShot) return;
  // Finished handles are dropped on each call, so repeated one-shots do not pile up in the list.
  std::erase_if(oneShots_, [system](const VoiceHandle& handle) { return !system->IsPlaying(handle); });
  VoiceRequest request;
  request.clip = oneShot;
  request.volumeScale = volumeScale;
  request.owner = Ref<Behaviour>(this);
  if (VoiceHandle handle = system->Play(request)) oneShots_.push_back(handle);
}

void AudioSource::Stop() {
  AudioSystem* system = AudioSystem::Current();
  if (system != nullptr) {
    system->Stop(main_);
    for (const VoiceHandle& handle : oneShots_) system->Stop(handle);
  }
  // Forgotten even when there is no system, so old handles are never put to a later one.
  main_ = {};
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  const AudioSystem* system = AudioSystem::Current();
  if (system == nullptr) return false;
  if (system->IsPlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [system](const VoiceHandle& handle) { return system->IsPlaying(handle); });
}

float AudioSource::time() const {
  const AudioSystem* system = AudioSystem::Current();
  return system != nullptr && system->IsPlaying(main_) ? static_cast<float>(system->Time(main_)) : 0.0f;
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume) {
  AudioSystem* system = AudioSystem::Current();
  if (system == nullptr || !clip) return;
  // No owner is set and the handle is discarded, so no source's Stop reaches this voice.
  VoiceRequest request;
  request.clip = clip;
  request.volumeScale = volume;
  request.atPoint = true;
  request.point = position;
  system->Play(request);
}

void AudioSource::OnEnable() {
  // Runs on every enable, not just the first, so a source that was disabled plays again when it
  // returns.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
