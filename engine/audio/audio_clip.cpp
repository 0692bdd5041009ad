/*
 * Turns a resource path, WAV bytes or raw samples into a clip, each route ending in Create. Load
 * fetches bytes and hands them to FromWav, which decodes them; a failure on either step gives an
 * empty clip instead of null. Create is therefore the one place that sets the channel count, rate
 * and buffer size the mixer indexes by.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/wav_file.h"
#include "engine/core/debug.h"
#include "engine/platform/resources.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels == 2 ? 2 : 1;
  clip->frequency_ = frequency > 0 ? frequency : 44100;
  // Needs channels_ already settled. Seven stereo samples make 7 / 2 = 3 frames, and the resize
  // below then cuts the buffer to 6.
  clip->frames_ = static_cast<std::int64_t>(interleaved.size()) / clip->channels_;
  interleaved.resize(static_cast<std::size_t>(clip->frames_ * clip->channels_));
  clip->samples_ = std::move(interleaved);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Failed(std::string name) {
  // With zero frames, the mixer ends the voice on the first block that mixes it.
  std::shared_ptr<AudioClip> clip = Create(std::move(name), {}, 1, 44100);
  clip->state_ = AudioDataLoadState::Failed;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::vector<std::uint8_t>& bytes) {
  WavDecodeResult decoded = DecodeWav(bytes);
  if (!decoded.ok) {
    // The message has to be built before name is moved into the failed clip.
    Debug::LogError("AudioClip: cannot decode '" + name + "' (" + decoded.error + "); it plays as silence");
    return Failed(std::move(name));
  }
  return Create(std::move(name), std::move(decoded.data.interleaved), decoded.data.channels, decoded.data.frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  const std::optional<std::vector<std::uint8_t>> bytes = Resources::LoadBytes(resourcePath);
  if (!bytes) {
    Debug::LogError("AudioClip: no packaged sound '" + std::string(resourcePath) +
                    "' (build the packaged files); it plays as silence");
    return Failed(std::string(resourcePath));
  }
  return FromWav(std::string(resourcePath), *bytes);
}

}  // namespace engine
