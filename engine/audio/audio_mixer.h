#pragma once
// The mixer: a fixed set of voices summed into interleaved stereo floats. Render runs on the
// audio device's thread (or on the main thread for the null device); it takes commands from a
// single-producer ring, never locks, never allocates and never frees a clip. What it reports
// back (per voice: the play it is sounding and where it is) is atomics the main thread reads.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_command.h"

namespace engine {

class AudioMixer {
 public:
  static constexpr int kCommandCapacity = 4096;  // a power of two

  AudioMixer(int maxVoices, int outputFrequency);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int maxVoices() const { return static_cast<int>(voices_.size()); }
  int outputFrequency() const { return outputFrequency_; }

  // Main thread. False when the ring is full (the audio thread has stalled).
  bool Submit(const AudioCommand& command);

  // Audio thread: applies every queued command, then fills `frames` stereo frames.
  void Render(float* interleavedStereo, int frames);

  // What the main thread reads back.
  std::uint64_t appliedSequence() const { return applied_.load(std::memory_order_acquire); }
  // 0 when the voice is silent.
  std::uint64_t activeSerial(int voice) const { return reports_[static_cast<std::size_t>(voice)].serial.load(std::memory_order_acquire); }
  // In frames of the voice's clip.
  double position(int voice) const { return reports_[static_cast<std::size_t>(voice)].position.load(std::memory_order_relaxed); }
  std::int64_t framesRendered() const { return rendered_.load(std::memory_order_relaxed); }

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    std::uint64_t serial = 0;
    double position = 0.0;
    float pitch = 1.0f;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    float targetLeft = 0.0f;
    float targetRight = 0.0f;
    bool loop = false;
  };
  struct Report {
    std::atomic<std::uint64_t> serial{0};
    std::atomic<double> position{0.0};
  };

  void Apply(const AudioCommand& command);
  void Silence(Voice& voice, Report& report);
  // Adds one voice into the output; false once it has run off the end of its clip.
  bool MixVoice(Voice& voice, float* out, int frames) const;

  std::vector<Voice> voices_;
  std::unique_ptr<Report[]> reports_;
  int outputFrequency_ = 44100;
  float masterGain_ = 1.0f;
  float appliedMaster_ = 1.0f;
  static constexpr float kLimiterReleasePerSecond = 3.0f;
  float limiterGain_ = 1.0f;
  bool paused_ = false;

  std::array<AudioCommand, kCommandCapacity> ring_{};
  std::atomic<std::uint32_t> head_{0};  // next write, main thread
  std::atomic<std::uint32_t> tail_{0};  // next read, audio thread
  std::atomic<std::uint64_t> applied_{0};
  std::atomic<std::int64_t> rendered_{0};
};

}  // namespace engine
