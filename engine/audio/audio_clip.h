#pragma once
// Decoded PCM: 32-bit float samples in -1..1, interleaved by channel, at the clip's own rate.
// A clip is immutable once made and shared by every source that plays it; the mixer reads
// its samples on the audio thread while the audio system keeps it alive (audio_system.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Loaded = 0, Failed = 1 };

class AudioClip {
 public:
  // Channels 1 or 2; frequency in Hz. A sample count that is not a whole number of frames
  // drops the incomplete frame at the end.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                           int frequency);
  // A clip that plays as silence, for a file that could not be read or decoded.
  static std::shared_ptr<AudioClip> Failed(std::string name);
  // A packaged WAV by Resources path ("Sounds/Click"). A missing or undecodable file logs
  // one error naming the path and gives a Failed clip, so the caller plays silence.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // WAV bytes already in memory; `name` is what the error names.
  static std::shared_ptr<AudioClip> FromWav(std::string name, const std::vector<std::uint8_t>& bytes);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames (one sample per channel).
  std::int64_t samples() const { return frames_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }
  AudioDataLoadState loadState() const { return state_; }
  const float* data() const { return samples_.data(); }

 private:
  AudioClip() = default;

  std::string name_;
  std::vector<float> samples_;
  int channels_ = 1;
  int frequency_ = 44100;
  std::int64_t frames_ = 0;
  AudioDataLoadState state_ = AudioDataLoadState::Loaded;
};

}  // namespace engine
