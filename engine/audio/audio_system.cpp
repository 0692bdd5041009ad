/*
 * Keeps the main thread's record of what each mixer voice is playing and steers the mixer through
 * numbered commands. Slot v mirrors mixer voice v; Send queues a command, and the mixer's applied
 * sequence and active serials tell Busy what has taken effect. Commands carry raw clip pointers,
 * so a slot or the retired list owns each clip until the mixer is done with it. At every frame end
 * the sources' changes are sent first, then the null device renders, then finished clips are let
 * go.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_spatial.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

AudioSystem*& CurrentSystem() {
  static AudioSystem* current = nullptr;
  return current;
}

constexpr std::size_t kHistoryKept = 4096;
// Gains are compared with the last values sent, not last frame's, so a slow fade of tiny steps
// still adds up and gets through.
constexpr float kGainEpsilon = 1e-4f;

}  // namespace

// Members initialize in declaration order: the mixer needs settings_, and slots_ takes its size
// from the mixer's own voice count so that the two match index for index.
AudioSystem::AudioSystem(AudioSystemSettings settings)
    : settings_(std::move(settings)),
      mixer_(settings_.maxVoices, settings_.outputFrequency),
      slots_(static_cast<std::size_t>(mixer_.maxVoices())) {
  // A dump path wins over useDevice: device_ stays null and the frame end does the rendering.
  if (!settings_.dumpPath.empty()) {
    dump_.Open(settings_.dumpPath, 2, mixer_.outputFrequency());
  } else if (settings_.useDevice) {
    SdlAudioDevice::OpenResult opened = SdlAudioDevice::Open(mixer_);
    if (opened) {
      device_ = std::move(opened.device);
    } else {
      Debug::LogWarning("AudioSystem: no audio device (" + opened.error +
                        "); sound goes to the null device and the game plays on");
    }
  }
  // Systems nest: the newest becomes current and hands back to the one before it on destruction,
  // so they should be destroyed in reverse order of creation.
  previous_ = CurrentSystem();
  CurrentSystem() = this;
}

AudioSystem::~AudioSystem() {
  // The device's callback ends before the mixer and the clips it reads go.
  device_.reset();
  dump_.Close();
  if (CurrentSystem() == this) CurrentSystem() = previous_;
}

AudioSystem* AudioSystem::Current() { return CurrentSystem(); }

// Returns the command's sequence number, or 0 if it was dropped. Numbers start at 1, which keeps 0
// free for that. A drop leaves a gap, which is harmless because sequences are only compared by
// order.
std::uint64_t AudioSystem::Send(AudioCommand command) {
  command.sequence = nextSequence_++;
  while (!mixer_.Submit(command)) {
    if (device_ == nullptr) {
      // The null device is this thread: applying the queue makes room, and nothing is lost.
      mixer_.Render(nullptr, 0);
      continue;
    }
    // The flag is not reset, so a stalled device logs one warning per system rather than one per
    // sound.
    if (!warnedFull_) {
      Debug::LogWarning("AudioSystem: the mixer's command queue is full (the audio device has stalled); sounds are dropped until it drains");
      warnedFull_ = true;
    }
    return 0;
  }
  return command.sequence;
}

// Until the mixer has applied the play, its active serial cannot show the new sound, so the voice
// counts as busy: a play sent as 12 is busy while 11 is the last applied. After that, a different
// serial in the mixer means the sound has ended.
bool AudioSystem::Busy(const Slot& slot, int voice) const {
  if (slot.serial == 0 || slot.stopped) return false;
  if (mixer_.appliedSequence() < slot.sequence) return true;
  return mixer_.activeSerial(voice) == slot.serial;
}

// Moves the clip to the waiting list until the mixer has applied releaseSequence. A value of 0 is
// already reached, so that clip goes at the next Release.
void AudioSystem::Retire(Slot& slot, std::uint64_t releaseSequence) {
  if (slot.clip) retired_.push_back(Retired{std::move(slot.clip), releaseSequence});
  slot.clip.reset();
}

// Returns the first free voice, or the one with the lowest start order when all are busy. The
// caller must check Busy again to learn which case it got.
int AudioSystem::ClaimVoice() {
  int oldest = 0;
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) {
    const Slot& slot = slots_[static_cast<std::size_t>(v)];
    if (!Busy(slot, v)) return v;
    if (slot.order < slots_[static_cast<std::size_t>(oldest)].order) oldest = v;
  }
  return oldest;
}

// Shared by Play and FollowSources, so a sound's starting gains and its later updates follow the
// same rules. For a source with volume 0.8, a one-shot scaled by 0.5 enters the spatial step at
// 0.4.
void AudioSystem::Gains(const Slot& slot, float& left, float& right, float& pitch, bool& loop) const {
  SpatialInput input;
  input.volume = slot.volumeScale;
  pitch = slot.pitch;
  loop = slot.loop;
  if (slot.hasOwner) {
    const auto* owner = dynamic_cast<const AudioSource*>(slot.owner.get());
    if (owner != nullptr) {
      input.volume *= owner->mute ? 0.0f : owner->volume;
      input.spatialBlend = owner->spatialBlend;
      input.panStereo = owner->panStereo;
      input.minDistance = owner->minDistance;
      input.maxDistance = owner->maxDistance;
      input.sourcePosition = owner->transform().position();
      pitch = owner->pitch;
    }
  } else if (slot.atPoint) {
    input.spatialBlend = 1.0f;
    input.sourcePosition = slot.point;
    input.minDistance = slot.minDistance;
    input.maxDistance = slot.maxDistance;
  }
  if (const AudioListener* listener = AudioListener::Active()) {
    input.hasListener = true;
    input.listenerPosition = listener->transform().position();
    input.listenerRight = listener->transform().right();
  }
  const StereoGain gain = ComputeStereoGain(input);
  left = gain.left;
  right = gain.right;
}

// An empty handle means nothing was started: there was no clip, or a command could not be queued.
VoiceHandle AudioSystem::Play(const VoiceRequest& request) {
  if (!request.clip) return {};
  const int voice = ClaimVoice();
  Slot& slot = slots_[static_cast<std::size_t>(voice)];
  const bool stealing = Busy(slot, voice);
  if (stealing) {
    AudioCommand stop;
    stop.kind = AudioCommand::Kind::Stop;
    stop.voice = voice;
    stop.serial = slot.serial;
    // Unsent, the old sound goes on and keeps its clip; the new one is the one dropped.
    const std::uint64_t sent = Send(stop);
    if (sent == 0) return {};
    // The mixer may still be reading the stolen clip, so it is kept until the stop has been
    // applied; a voice that is not busy has no such wait.
    Retire(slot, sent);
  } else {
    Retire(slot, 0);
  }

  slot = Slot{};
  // A fresh serial makes old handles to this voice stale, so they can neither stop nor query the
  // new sound.
  slot.serial = nextSerial_++;
  slot.order = nextOrder_++;
  slot.clip = request.clip;
  slot.owner = request.owner;
  slot.hasOwner = static_cast<bool>(request.owner);
  slot.volumeScale = request.volumeScale;
  slot.pitch = request.pitch;
  slot.loop = request.loop;
  slot.atPoint = request.atPoint;
  slot.point = request.point;
  slot.minDistance = request.minDistance;
  slot.maxDistance = request.maxDistance;

  AudioCommand play;
  play.kind = AudioCommand::Kind::Play;
  play.voice = voice;
  play.serial = slot.serial;
  // Only a raw pointer travels to the mixer; the slot's shared_ptr keeps the clip alive behind it.
  play.clip = slot.clip.get();
  Gains(slot, play.gainLeft, play.gainRight, play.pitch, play.loop);
  // Counted in the clip's own frames, not the output's: 1.5 seconds into a 22050 Hz clip is frame
  // 33075.
  play.startFrame = request.startSeconds * slot.clip->frequency();
  slot.sentLeft = play.gainLeft;
  slot.sentRight = play.gainRight;
  slot.sentPitch = play.pitch;
  slot.sequence = Send(play);
  // The play never reached the queue, so clearing the slot frees the voice and drops the clip
  // reference.
  if (slot.sequence == 0) {
    slot = Slot{};
    return {};
  }

  history_.push_back(PlayRecord{request.clip->name(), Time::MutableState().unscaledTime, mixer_.framesRendered()});
  if (history_.size() > kHistoryKept) history_.pop_front();
  return VoiceHandle{voice, slot.serial};
}

void AudioSystem::Stop(VoiceHandle handle) {
  if (!handle || handle.voice < 0 || handle.voice >= static_cast<int>(slots_.size())) return;
  Slot& slot = slots_[static_cast<std::size_t>(handle.voice)];
  // The voice may have passed to a newer sound since this handle was given out; the serial check
  // protects that sound.
  if (slot.serial != handle.serial || slot.stopped) return;
  AudioCommand stop;
  stop.kind = AudioCommand::Kind::Stop;
  stop.voice = handle.voice;
  stop.serial = slot.serial;
  const std::uint64_t sent = Send(stop);
  // With the stop unsent the sound goes on, so the slot stays busy and keeps its clip, and a later
  // Stop can try again.
  if (sent == 0) return;
  // Frees the voice for the next Play at once, before the mixer has applied the stop.
  slot.stopped = true;
  Retire(slot, sent);
}

bool AudioSystem::IsPlaying(VoiceHandle handle) const {
  if (!handle || handle.voice < 0 || handle.voice >= static_cast<int>(slots_.size())) return false;
  const Slot& slot = slots_[static_cast<std::size_t>(handle.voice)];
  return slot.serial == handle.serial && Busy(slot, handle.voice);
}

double AudioSystem::Time(VoiceHandle handle) const {
  if (!IsPlaying(handle)) return 0.0;
  const Slot& slot = slots_[static_cast<std::size_t>(handle.voice)];
  // Before the play is applied, the mixer's position does not yet belong to this sound.
  if (mixer_.appliedSequence() < slot.sequence || !slot.clip || slot.clip->frequency() <= 0) return 0.0;
  return mixer_.position(handle.voice) / slot.clip->frequency();
}

int AudioSystem::playingVoices() const {
  int count = 0;
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) count += Busy(slots_[static_cast<std::size_t>(v)], v) ? 1 : 0;
  return count;
}

// Counts within the kept history only, so starts pushed out of it no longer show.
std::int64_t AudioSystem::CountPlays(const std::string& clipName) const {
  return std::count_if(history_.begin(), history_.end(), [&](const PlayRecord& record) { return record.clip == clipName; });
}

void AudioSystem::FollowSources() {
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) {
    Slot& slot = slots_[static_cast<std::size_t>(v)];
    if (!Busy(slot, v) || !slot.hasOwner) continue;
    // hasOwner remembers that there was a source, which tells a voice whose source is gone from
    // one that never had any.
    if (!slot.owner) {
      Stop(VoiceHandle{v, slot.serial});
      continue;
    }
    AudioCommand update;
    update.kind = AudioCommand::Kind::Update;
    update.voice = v;
    update.serial = slot.serial;
    Gains(slot, update.gainLeft, update.gainRight, update.pitch, update.loop);
    if (std::abs(update.gainLeft - slot.sentLeft) < kGainEpsilon && std::abs(update.gainRight - slot.sentRight) < kGainEpsilon &&
        update.pitch == slot.sentPitch) {
      continue;
    }
    slot.sentLeft = update.gainLeft;
    slot.sentRight = update.gainRight;
    slot.sentPitch = update.pitch;
    Send(update);
  }

  const float master = AudioListener::muted() ? 0.0f : AudioListener::volume();
  // sentMaster_ starts at -1, outside the normal gain range, so the first frame end sends the
  // master state.
  if (master != sentMaster_ || AudioListener::pause() != sentPaused_) {
    AudioCommand command;
    command.kind = AudioCommand::Kind::Master;
    command.masterGain = master;
    command.paused = AudioListener::pause();
    sentMaster_ = master;
    sentPaused_ = command.paused;
    Send(command);
  }
}

void AudioSystem::Release() {
  const std::uint64_t applied = mixer_.appliedSequence();
  std::erase_if(retired_, [applied](const Retired& retired) { return applied >= retired.releaseSequence; });
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) {
    Slot& slot = slots_[static_cast<std::size_t>(v)];
    // A sound that ran out by itself had no stop and no retired entry, so its clip is dropped here
    // once the mixer has moved on.
    if (slot.clip && !slot.stopped && !Busy(slot, v)) slot.clip.reset();
  }
}

void AudioSystem::RenderFrames(int frames) {
  // With a device open, SDL's callback does the rendering, and a second reader here would take
  // frames from it.
  if (device_ != nullptr || frames <= 0) return;
  block_.resize(static_cast<std::size_t>(frames) * 2);
  mixer_.Render(block_.data(), frames);
  if (capture_) capture_(block_);
  dump_.Write(block_);
}

void AudioSystem::OnFrameEnd() {
  FollowSources();
  if (device_ == nullptr) {
    // The fraction of a frame is carried over so that the output keeps pace with game time. At
    // 44100 Hz and 144 frames a second each frame is worth 306.25: three render 306 and the fourth
    // 307.
    frameCarry_ += static_cast<double>(Time::unscaledDeltaTime()) * mixer_.outputFrequency();
    const int frames = static_cast<int>(std::floor(frameCarry_));
    frameCarry_ -= frames;
    RenderFrames(frames);
  }
  // Runs after the render, so clips whose stops were just applied on the null device go in the
  // same frame.
  Release();
}

}  // namespace engine
