#pragma once
// The engine's sound: voices handed out to sources (the oldest is stolen once all are busy),
// their gains kept up with the sources' and listener's places every frame, and the mixer fed
// either to SDL's audio device or, headless, rendered on the main thread at the end of each
// frame for exactly the frame's unscaled time (the null device), so a run on a fixed frame time
// produces the same samples every time. One at a time is current; sources find it.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/wav_file.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"

namespace engine {

class SdlAudioDevice;

struct AudioSystemSettings {
  // Try the sound card; where there is none, one warning and the null device.
  bool useDevice = false;
  int outputFrequency = 44100;
  int maxVoices = 32;
  // Non-empty: the mixed output goes to this WAV file, on the null device (game time).
  std::string dumpPath;
};

struct VoiceHandle {
  int voice = -1;
  std::uint64_t serial = 0;
  explicit operator bool() const { return serial != 0; }
};

struct VoiceRequest {
  std::shared_ptr<AudioClip> clip;
  float volumeScale = 1.0f;  // on top of the owner's volume
  float pitch = 1.0f;        // used when there is no owner
  bool loop = false;
  double startSeconds = 0.0;
  // The AudioSource whose volume, pitch, mute and place the voice follows; its voices end
  // with it.
  Ref<Behaviour> owner;
  // Without an owner: a fully placed sound at this point, or a 2D one.
  bool atPoint = false;
  Vector3 point;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
};

// One start, for tests and tools to check what played and when.
struct PlayRecord {
  std::string clip;
  double time = 0.0;             // unscaled game time of the request
  std::int64_t outputFrame = 0;  // frames the mixer had rendered by then
};

class AudioSystem : public IEngineSystem {
 public:
  explicit AudioSystem(AudioSystemSettings settings = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Current();

  VoiceHandle Play(const VoiceRequest& request);
  void Stop(VoiceHandle handle);
  bool IsPlaying(VoiceHandle handle) const;
  // Seconds into the voice's clip.
  double Time(VoiceHandle handle) const;
  int playingVoices() const;
  int maxVoices() const { return mixer_.maxVoices(); }
  int outputFrequency() const { return mixer_.outputFrequency(); }
  bool usingDevice() const { return device_ != nullptr; }
  const AudioMixer& mixer() const { return mixer_; }

  // The most recent starts (a few thousand are kept).
  const std::deque<PlayRecord>& history() const { return history_; }
  std::int64_t CountPlays(const std::string& clipName) const;

  // Null device only: each block the frame renders, before it reaches the dump file.
  using Capture = std::function<void(std::span<const float> interleavedStereo)>;
  void SetCapture(Capture capture) { capture_ = std::move(capture); }
  // Frames written to the dump file so far.
  std::int64_t dumpedFrames() const { return dump_.framesWritten(); }

  // Null device only: renders this many frames now (the frame end does it on its own).
  void RenderFrames(int frames);

  void OnFrameEnd() override;

 private:
  struct Slot {
    std::uint64_t serial = 0;
    std::uint64_t sequence = 0;  // of the play
    std::uint64_t order = 0;     // start order, for stealing the oldest
    bool stopped = false;
    std::shared_ptr<AudioClip> clip;
    Ref<Behaviour> owner;
    bool hasOwner = false;
    float volumeScale = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool atPoint = false;
    Vector3 point;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float sentLeft = 0.0f;
    float sentRight = 0.0f;
    float sentPitch = 1.0f;
  };
  struct Retired {
    std::shared_ptr<AudioClip> clip;
    std::uint64_t releaseSequence = 0;
  };

  bool Busy(const Slot& slot, int voice) const;
  int ClaimVoice();
  void Retire(Slot& slot, std::uint64_t releaseSequence);
  std::uint64_t Send(AudioCommand command);
  void Gains(const Slot& slot, float& left, float& right, float& pitch, bool& loop) const;
  void FollowSources();
  void Release();

  AudioSystemSettings settings_;
  AudioMixer mixer_;
  std::unique_ptr<SdlAudioDevice> device_;
  std::vector<Slot> slots_;
  std::vector<Retired> retired_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t nextSequence_ = 1;
  std::uint64_t nextOrder_ = 1;
  float sentMaster_ = -1.0f;
  bool sentPaused_ = false;
  bool warnedFull_ = false;
  double frameCarry_ = 0.0;
  std::vector<float> block_;
  Capture capture_;
  WavWriter dump_;
  std::deque<PlayRecord> history_;
  AudioSystem* previous_ = nullptr;
};

}  // namespace engine
