/*
 * Carries commands from one thread to another and turns them into sound. Submit writes the ring
 * and moves head_; Render drains it through Apply, sums the live voices with MixVoice, then
 * applies the master gain and the limiter. Voices and gains belong to the rendering thread alone,
 * so the other side learns of them only through the atomic reports and the applied sequence.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {
// Masking replaces a modulo: counter 4097 lands in slot 1. A power of two also keeps slots in step
// when the 32-bit counters wrap.
constexpr std::uint32_t kMask = AudioMixer::kCommandCapacity - 1;
static_assert((AudioMixer::kCommandCapacity & kMask) == 0, "the ring's capacity must be a power of two");
}  // namespace

AudioMixer::AudioMixer(int maxVoices, int outputFrequency)
    : voices_(static_cast<std::size_t>(std::max(1, maxVoices))),
      reports_(new Report[static_cast<std::size_t>(std::max(1, maxVoices))]),
      outputFrequency_(outputFrequency > 0 ? outputFrequency : 44100) {}

bool AudioMixer::Submit(const AudioCommand& command) {
  const std::uint32_t head = head_.load(std::memory_order_relaxed);
  // The counters run freely, so their unsigned difference is the queue length even across a wrap:
  // head 2 and tail 4294967295 give 3. The acquire pairs with Render's release of tail_, so a slot
  // is reused only after it has been read.
  if (head - tail_.load(std::memory_order_acquire) >= kCommandCapacity) return false;
  ring_[head & kMask] = command;
  // Released after the slot is written, so a reader that sees the new head sees the whole command.
  head_.store(head + 1, std::memory_order_release);
  return true;
}

void AudioMixer::Silence(Voice& voice, Report& report) {
  voice.clip = nullptr;
  voice.serial = 0;
  report.serial.store(0, std::memory_order_release);
}

void AudioMixer::Apply(const AudioCommand& command) {
  if (command.kind == AudioCommand::Kind::Master) {
    masterGain_ = command.masterGain;
    paused_ = command.paused;
    return;
  }
  if (command.voice < 0 || command.voice >= maxVoices()) return;
  Voice& voice = voices_[static_cast<std::size_t>(command.voice)];
  Report& report = reports_[static_cast<std::size_t>(command.voice)];
  switch (command.kind) {
    case AudioCommand::Kind::Play:
      voice.clip = command.clip;
      voice.serial = command.serial;
      voice.position = std::max(0.0, command.startFrame);
      voice.pitch = command.pitch;
      voice.loop = command.loop;
      // A new play starts at its gain at once: ramping up from zero would soften every attack.
      voice.gainLeft = voice.targetLeft = command.gainLeft;
      voice.gainRight = voice.targetRight = command.gainRight;
      // Position goes before the serial's release, so a reader that sees the new serial cannot
      // pair it with the previous play's position.
      report.position.store(voice.position, std::memory_order_relaxed);
      report.serial.store(command.serial, std::memory_order_release);
      break;
    case AudioCommand::Kind::Stop:
      // A voice may have been reused since the command was issued: a Stop for play 7 must not cut
      // off play 8. Update makes the same check.
      if (voice.serial == command.serial) Silence(voice, report);
      break;
    case AudioCommand::Kind::Update:
      if (voice.serial == command.serial) {
        voice.targetLeft = command.gainLeft;
        voice.targetRight = command.gainRight;
        voice.pitch = command.pitch;
        voice.loop = command.loop;
      }
      break;
    case AudioCommand::Kind::Master:
      break;
  }
}

bool AudioMixer::MixVoice(Voice& voice, float* out, int frames) const {
  const AudioClip& clip = *voice.clip;
  const std::int64_t length = clip.samples();
  if (length <= 0) return false;
  const float* data = clip.data();
  const int channels = clip.channels();
  // Clip frames advanced per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output steps
  // by 0.5. A negative pitch is held at 0, which keeps the voice on one spot.
  const double step = static_cast<double>(std::max(0.0f, voice.pitch)) * clip.frequency() / outputFrequency_;
  const double end = static_cast<double>(length);
  // Gain changes glide over the block so that moving sources do not click.
  const float stepLeft = (voice.targetLeft - voice.gainLeft) / static_cast<float>(frames);
  const float stepRight = (voice.targetRight - voice.gainRight) / static_cast<float>(frames);
  float left = voice.gainLeft;
  float right = voice.gainRight;
  double position = voice.position;

  for (int i = 0; i < frames; ++i) {
    if (position >= end) {
      // Leaving here skips the write-back below, which is harmless because Render then silences
      // the voice.
      if (!voice.loop) return false;
      // The remainder is used because a large step can pass several loops at once: position 250 in
      // a 100-frame clip becomes 50.
      position = std::fmod(position, end);
    }
    const std::int64_t index = static_cast<std::int64_t>(position);
    const float frac = static_cast<float>(position - static_cast<double>(index));
    std::int64_t next = index + 1;
    // The last frame blends towards frame 0 when looping, which joins the seam, and towards itself
    // otherwise, so nothing is read past the buffer.
    if (next >= length) next = voice.loop ? 0 : index;
    float sampleLeft;
    float sampleRight;
    if (channels == 2) {
      const float a0 = data[2 * index];
      const float a1 = data[2 * index + 1];
      sampleLeft = a0 + (data[2 * next] - a0) * frac;
      sampleRight = a1 + (data[2 * next + 1] - a1) * frac;
    } else {
      const float a = data[index];
      // Linear interpolation: at position 2.25 between samples 0.4 and 0.8 the result is 0.5.
      sampleLeft = sampleRight = a + (data[next] - a) * frac;
    }
    left += stepLeft;
    right += stepRight;
    out[2 * i] += sampleLeft * left;
    out[2 * i + 1] += sampleRight * right;
    position += step;
  }
  // Set to the exact targets so that rounding in the repeated additions does not carry into the
  // next block.
  voice.gainLeft = voice.targetLeft;
  voice.gainRight = voice.targetRight;
  voice.position = position;
  if (position >= end && !voice.loop) return false;
  return true;
}

void AudioMixer::Render(float* interleavedStereo, int frames) {
  std::uint32_t tail = tail_.load(std::memory_order_relaxed);
  const std::uint32_t head = head_.load(std::memory_order_acquire);
  std::uint64_t lastSequence = 0;
  bool any = false;
  while (tail != head) {
    const AudioCommand& command = ring_[tail & kMask];
    Apply(command);
    lastSequence = command.sequence;
    any = true;
    ++tail;
  }
  tail_.store(tail, std::memory_order_release);
  // Published after the voices' reports, so a reader that sees the sequence sees them too.
  if (any) applied_.store(lastSequence, std::memory_order_release);

  if (frames <= 0) return;
  // MixVoice adds to the buffer, so it must start at zero. Clearing before the pause check also
  // makes a paused block silent, though it still counts as rendered.
  std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
  rendered_.fetch_add(frames, std::memory_order_relaxed);
  if (paused_) return;

  for (std::size_t v = 0; v < voices_.size(); ++v) {
    Voice& voice = voices_[v];
    if (voice.clip == nullptr) continue;
    if (MixVoice(voice, interleavedStereo, frames)) {
      reports_[v].position.store(voice.position, std::memory_order_relaxed);
    } else {
      // The end position is stored before Silence releases serial 0, so a reader that finds the
      // voice silent can also see that it reached the end.
      reports_[v].position.store(static_cast<double>(voice.clip->samples()), std::memory_order_relaxed);
      Silence(voice, reports_[v]);
    }
  }

  // Master changes glide as voice gains do. The peak is taken after this gain, so the limiter
  // judges the level actually sent out.
  const float masterStep = (masterGain_ - appliedMaster_) / static_cast<float>(frames);
  float master = appliedMaster_;
  float peak = 0.0f;
  for (int i = 0; i < frames; ++i) {
    master += masterStep;
    interleavedStereo[2 * i] *= master;
    interleavedStereo[2 * i + 1] *= master;
    peak = std::max({peak, std::abs(interleavedStereo[2 * i]), std::abs(interleavedStereo[2 * i + 1])});
  }
  appliedMaster_ = masterGain_;

  // Many loud sounds at once would clip: the whole block is turned down to fit instead, keeping the
  // balance between sounds and ears, and the gain comes back up over a few tenths of a second.
  // Anything that fits plays untouched.
  const float fits = peak > 1.0f ? 1.0f / peak : 1.0f;
  // The gain falls at once but rises slowly. A peak of 2 sets it to 0.5; quiet blocks of 441
  // frames at 44100 Hz then add 0.03 each, reaching 1 after 17 blocks.
  limiterGain_ = std::min(fits, limiterGain_ + kLimiterReleasePerSecond * static_cast<float>(frames) / static_cast<float>(outputFrequency_));
  if (limiterGain_ < 1.0f) {
    for (int i = 0; i < 2 * frames; ++i) interleavedStereo[i] = std::clamp(interleavedStereo[i] * limiterGain_, -1.0f, 1.0f);
  }
}

}  // namespace engine
