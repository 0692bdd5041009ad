/*
 * Builds each sound as a buffer of float samples: a recipe allocates silence, the Add functions
 * mix layers into it by addition, and Normalized scales the sum. Scaling has to come last, since
 * overlapping layers can add up to more than 1. The levels inside a recipe therefore set only the
 * balance between its layers, while the final peak sets how loud the sound is beside the others.
 * SynthesizeGameSound maps a name to its recipe, and nothing is shared between calls.
 */
#include "tools/sound_synth/game_sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tools {
namespace {

using marudo::GameSoundName;

constexpr float kTau = 6.28318530718f;
constexpr float kRate = static_cast<float>(kSynthFrequency);

// The length is cut to whole samples: 3.5 s gives 154350. This fixes the sound's duration, as the
// Add functions never grow the buffer.
std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f); }

// A fixed-seed generator: the same noise on every build.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    // Relies on unsigned arithmetic wrapping at 32 bits, which is well defined and the same on
    // every platform.
    state_ = state_ * 1664525u + 1013904223u;
    // Drops the 8 low bits, the least random ones in this kind of generator. The 24 left fit a
    // float exactly, and dividing by 2^23 then subtracting 1 maps them to -1 up to just under 1; a
    // state of 0x80000000 gives 0.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// Adds a note: a tone with a few harmonics under an attack/exponential-decay envelope.
void AddNote(std::vector<float>& out, float start, float seconds, float hz, float level, float decay,
             const std::vector<float>& harmonics = {1.0f, 0.35f, 0.15f}) {
  const std::size_t first = static_cast<std::size_t>(start * kRate);
  const std::size_t count = static_cast<std::size_t>(seconds * kRate);
  // The second condition cuts off a note that runs past the end of the buffer.
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Rising from zero over 12 ms avoids a click at the start. The release below fades the last 30
    // ms, because the exponential alone never reaches zero: with decay 4 it is still near 0.35
    // after 0.26 s.
    const float attack = std::min(1.0f, t / 0.012f);
    const float release = std::min(1.0f, (seconds - t) / 0.03f);
    float tone = 0.0f;
    // Entry h sounds at h + 1 times the base pitch, so the first entry is the fundamental.
    // Products above half the sample rate would alias.
    for (std::size_t h = 0; h < harmonics.size(); ++h) tone += harmonics[h] * std::sin(kTau * hz * static_cast<float>(h + 1) * t);
    out[first + i] += level * attack * std::max(0.0f, release) * std::exp(-t * decay) * tone;
  }
}

// Noise through a one-pole low-pass, under an exponential decay.
void AddNoise(std::vector<float>& out, float start, float seconds, float level, float decay, float smoothing,
              std::uint32_t seed) {
  Noise noise(seed);
  float low = 0.0f;
  const std::size_t first = static_cast<std::size_t>(start * kRate);
  const std::size_t count = static_cast<std::size_t>(seconds * kRate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Moves `low` by the given fraction toward each new value: 0.05 leaves a dull rumble, 0.9
    // almost raw noise. There is no fade-in, so the noise starts abruptly.
    low += (noise.Next() - low) * smoothing;
    out[first + i] += level * std::exp(-t * decay) * low;
  }
}

// A tone gliding from one pitch to another.
void AddGlide(std::vector<float>& out, float start, float seconds, float fromHz, float toHz, float level, float decay) {
  const std::size_t first = static_cast<std::size_t>(start * kRate);
  const std::size_t count = static_cast<std::size_t>(seconds * kRate);
  float phase = 0.0f;
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = fromHz + (toHz - fromHz) * (t / seconds);
    // Sums the phase step by step because the pitch changes. Using sin(kTau * hz * t) instead
    // would bend the pitch twice as far: a glide from 180 to 90 Hz would end at 0.
    phase += kTau * hz / kRate;
    out[first + i] += level * std::exp(-t * decay) * std::min(1.0f, t / 0.005f) * std::sin(phase);
  }
}

// Scales the loudest sample to `peak`.
std::vector<float> Normalized(std::vector<float> samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // An all-zero buffer stays as it is, avoiding a division by zero. Otherwise quiet sounds are
  // raised as well as loud ones lowered: a loudest sample of 1.4 with peak 0.7 halves everything.
  if (loudest > 0.0f) {
    for (float& s : samples) s *= peak / loudest;
  }
  return samples;
}

// The doll's nursery tune: nine short syllables and a held last one, 3.5 s at normal speed
// (the round speeds it up or slows it down to fit the green light).
std::vector<float> DollSong() {
  std::vector<float> out = Silence(3.5f);
  const float notes[] = {392.0f, 440.0f, 392.0f, 329.6f, 392.0f, 392.0f, 329.6f, 293.7f, 329.6f, 261.6f};
  for (int i = 0; i < 10; ++i) {
    const bool last = i == 9;
    // Notes start every 0.3 s and last 0.29 s, leaving a 10 ms gap between syllables. The last
    // starts at 2.7 s and holds 0.8 s, filling the 3.5 s buffer exactly.
    AddNote(out, 0.3f * static_cast<float>(i), last ? 0.8f : 0.29f, notes[i], 0.5f, last ? 2.5f : 4.0f, {1.0f, 0.5f, 0.2f, 0.1f});
  }
  return Normalized(std::move(out), 0.7f);
}

// Heavily smoothed noise over a tone that falls an octave.
std::vector<float> HeadTurn() {
  std::vector<float> out = Silence(0.7f);
  AddNoise(out, 0.0f, 0.7f, 0.5f, 3.0f, 0.08f, 11);
  AddGlide(out, 0.0f, 0.7f, 180.0f, 90.0f, 0.4f, 2.0f);
  return Normalized(std::move(out), 0.7f);
}

// Nearly unfiltered noise gives the crack from the first samples, and the falling low tone adds
// the thump.
std::vector<float> Gunshot() {
  std::vector<float> out = Silence(0.6f);
  AddNoise(out, 0.0f, 0.6f, 1.0f, 14.0f, 0.9f, 23);
  AddGlide(out, 0.0f, 0.4f, 120.0f, 45.0f, 0.9f, 9.0f);
  return Normalized(std::move(out), 0.95f);
}

// The tone leads here. The noise stops at 0.3 s, when its decay has brought it below 1%, so the
// cut leaves no audible step.
std::vector<float> BodyFall() {
  std::vector<float> out = Silence(0.45f);
  AddGlide(out, 0.0f, 0.45f, 95.0f, 55.0f, 0.9f, 10.0f);
  AddNoise(out, 0.0f, 0.3f, 0.6f, 18.0f, 0.05f, 37);
  return Normalized(std::move(out), 0.8f);
}

// The steep decays make the sound die away within its 0.12 s.
std::vector<float> Footstep() {
  std::vector<float> out = Silence(0.12f);
  AddNoise(out, 0.0f, 0.12f, 1.0f, 45.0f, 0.15f, 41);
  AddGlide(out, 0.0f, 0.08f, 140.0f, 90.0f, 0.4f, 40.0f);
  return Normalized(std::move(out), 0.6f);
}

// Glides have no release, so the decay of 70 has to do that work: about 1.5% is left at the end.
std::vector<float> ButtonClick() {
  std::vector<float> out = Silence(0.06f);
  AddGlide(out, 0.0f, 0.06f, 2200.0f, 1600.0f, 1.0f, 70.0f);
  return Normalized(std::move(out), 0.6f);
}

std::vector<float> ClearFanfare() {
  std::vector<float> out = Silence(1.6f);
  const float arpeggio[] = {523.3f, 659.3f, 784.0f};
  for (int i = 0; i < 3; ++i) AddNote(out, 0.14f * static_cast<float>(i), 0.14f, arpeggio[i], 0.5f, 3.0f);
  // The chord enters at 0.42 s, just as the third 0.14 s note ends, and stops at 1.57 s, inside
  // the buffer.
  for (float hz : {523.3f, 659.3f, 784.0f, 1046.5f}) AddNote(out, 0.42f, 1.15f, hz, 0.3f, 1.8f);
  return Normalized(std::move(out), 0.85f);
}

std::vector<float> FailSting() {
  std::vector<float> out = Silence(1.3f);
  const float notes[] = {392.0f, 370.0f, 349.2f, 329.6f};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    // Each note is about a semitone below the one before. The last runs from 0.75 s to the
    // buffer's end at 1.3 s.
    AddNote(out, 0.25f * static_cast<float>(i), last ? 0.55f : 0.24f, notes[i], 0.5f, last ? 2.0f : 3.0f,
            {1.0f, 0.5f, 0.33f, 0.25f, 0.2f});
  }
  return Normalized(std::move(out), 0.8f);
}

std::vector<float> Coins() {
  std::vector<float> out = Silence(0.7f);
  for (int i = 0; i < 3; ++i) {
    const float at = 0.15f * static_cast<float>(i);
    AddNote(out, at, 0.09f, 1318.5f, 0.5f, 12.0f, {1.0f, 0.2f});
    // Enters 20 ms before the first note ends and rings on into the next pair. The last one ends
    // at 0.62 s.
    AddNote(out, at + 0.07f, 0.25f, 1760.0f, 0.5f, 9.0f, {1.0f, 0.2f});
  }
  return Normalized(std::move(out), 0.7f);
}

// A single harmonic makes this a pure sine.
std::vector<float> CountdownTick() {
  std::vector<float> out = Silence(0.07f);
  AddNote(out, 0.0f, 0.07f, 1000.0f, 1.0f, 50.0f, {1.0f});
  return Normalized(std::move(out), 0.6f);
}

}  // namespace

std::vector<float> SynthesizeGameSound(GameSoundName name) {
  switch (name) {
    case GameSoundName::DollSong: return DollSong();
    case GameSoundName::HeadTurn: return HeadTurn();
    case GameSoundName::Gunshot: return Gunshot();
    case GameSoundName::BodyFall: return BodyFall();
    case GameSoundName::Footstep: return Footstep();
    case GameSoundName::ButtonClick: return ButtonClick();
    case GameSoundName::ClearFanfare: return ClearFanfare();
    case GameSoundName::FailSting: return FailSting();
    case GameSoundName::Coins: return Coins();
    case GameSoundName::CountdownTick: return CountdownTick();
  }
  // Reached only for a value outside the cases above; the caller then gets no samples.
  return {};
}

}  // namespace tools
