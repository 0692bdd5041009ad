// What the game's sound costs: one second of audio (44.1 kHz stereo) with 32 voices, mixed in
// the sound card's 512-frame blocks, as a share of one core: "core_share" is the seconds of
// work per second of sound, which the report prints in ms (4 ms is 0.4 % of a core).
// The first is the mixer alone, as the device's thread runs it; the second adds the main
// thread's side of a frame loop at 60 fps: 32 placed, moving sources followed every frame and
// the null device rendering each frame's time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine_loop.h"
#include "engine/core/frame_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace {

constexpr int kVoices = 32;
constexpr int kRate = 44100;
constexpr int kBlock = 512;

// A second of stereo noise-like tone, so interpolation reads real data.
std::shared_ptr<engine::AudioClip> TestClip() {
  std::vector<float> samples(2 * kRate);
  for (int i = 0; i < kRate; ++i) {
    samples[2 * i] = 0.2f * std::sin(0.05f * static_cast<float>(i));
    samples[2 * i + 1] = 0.2f * std::sin(0.031f * static_cast<float>(i));
  }
  return engine::AudioClip::Create("bench", std::move(samples), 2, kRate);
}

void ReportShare(benchmark::State& state) {
  // Iterations per second of wall time, inverted: seconds of work per second of audio.
  state.counters["core_share"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MixOneSecondOf32Voices(benchmark::State& state) {
  const std::shared_ptr<engine::AudioClip> clip = TestClip();
  engine::AudioMixer mixer(kVoices, kRate);
  for (int v = 0; v < kVoices; ++v) {
    engine::AudioCommand play;
    play.kind = engine::AudioCommand::Kind::Play;
    play.voice = v;
    play.serial = static_cast<std::uint64_t>(v + 1);
    play.sequence = static_cast<std::uint64_t>(v + 1);
    play.clip = clip.get();
    play.loop = true;
    play.pitch = 0.75f + 0.02f * static_cast<float>(v);  // off the sample grid
    play.gainLeft = 0.5f;
    play.gainRight = 0.25f;
    mixer.Submit(play);
  }
  std::vector<float> block(2 * kBlock);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      mixer.Render(block.data(), std::min(kBlock, kRate - done));
      benchmark::DoNotOptimize(block.data());
    }
  }
  ReportShare(state);
}
BENCHMARK(BM_MixOneSecondOf32Voices)->Unit(benchmark::kMillisecond);

void BM_FrameLoopSecondWith32PlacedSources(benchmark::State& state) {
  engine::AudioListener::ResetGlobals();
  const std::shared_ptr<engine::AudioClip> clip = TestClip();
  engine::AudioSystem audio;
  engine::EngineLoop loop(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
  loop.AddSystem(&audio);
  loop.scene().CreateObject("ears").AddComponent<engine::AudioListener>();
  std::vector<engine::AudioSource*> sources;
  for (int v = 0; v < kVoices; ++v) {
    engine::GameObject& object = loop.scene().CreateObject("source");
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.loop = true;
    source.spatialBlend = 1.0f;
    source.Play();
    sources.push_back(&source);
  }
  float t = 0.0f;
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      t += 1.0f / 60.0f;
      for (int v = 0; v < kVoices; ++v) {
        sources[static_cast<std::size_t>(v)]->transform().SetPosition({10.0f * std::sin(t + static_cast<float>(v)), 0.0f, 5.0f + static_cast<float>(v)});
      }
      loop.RunFrame();
    }
  }
  ReportShare(state);
  loop.RemoveSystem(&audio);
}
BENCHMARK(BM_FrameLoopSecondWith32PlacedSources)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
