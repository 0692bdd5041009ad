/*
 * Keeps a process-wide list of listeners in the order they were enabled, and picks the first
 * usable one on request. OnEnable and OnDisable maintain the list, while Active also prunes it.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

namespace engine {

void AudioListener::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioListener::ResetGlobals() {
  volume_ = 1.0f;
  muted_ = false;
  pause_ = false;
  enabled_.clear();
}

AudioListener* AudioListener::Active() {
  // Empty references go first because the loop below dereferences each entry.
  std::erase_if(enabled_, [](const Ref<AudioListener>& listener) { return !listener; });
  for (const Ref<AudioListener>& listener : enabled_) {
    if (listener->isActiveAndEnabled()) return listener.get();
  }
  return nullptr;
}

void AudioListener::OnEnable() {
  const Ref<AudioListener> self(this);
  const auto same = [&](const Ref<AudioListener>& listener) { return listener.id() == self.id(); };
  // Matching by id keeps a listener from being listed twice. One that is disabled and enabled
  // again joins at the back.
  if (std::none_of(enabled_.begin(), enabled_.end(), same)) enabled_.push_back(self);
}

void AudioListener::OnDisable() {
  const Ref<AudioListener> self(this);
  std::erase_if(enabled_, [&](const Ref<AudioListener>& listener) { return listener.id() == self.id(); });
}

}  // namespace engine
