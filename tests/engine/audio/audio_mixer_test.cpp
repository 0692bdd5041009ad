// The mixer as the sound card's thread runs it: no allocation while rendering, whatever the
// commands, and a main thread that keeps submitting while another thread renders.
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "tests/support/watched_allocations.h"

namespace {

using testsupport::g_watchedAllocations;
using testsupport::t_watching;

using engine::AudioClip;
using engine::AudioCommand;
using engine::AudioMixer;

// A repeating ramp from 0 to 99/400 = 0.2475. The clip's 22050 Hz is half the mixers' 44100 Hz, so
// playing it involves a rate change as well as the command's pitch.
std::shared_ptr<AudioClip> Tone(int frames, int channels) {
  std::vector<float> samples(static_cast<std::size_t>(frames * channels));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 100) / 400.0f;
  return AudioClip::Create("tone", std::move(samples), channels, 22050);
}

// Loop and pitch are derived from the serial so that a run of commands mixes both kinds of voice:
// even serials loop, and pitch runs from 0.5 to 2.0 in steps of 0.25. Serial 9, for example, does
// not loop and has pitch 0.5 + 2 * 0.25 = 1.0. The command holds a raw clip pointer, so the tests
// keep the owning shared_ptr in scope while the mixer renders.
AudioCommand Play(int voice, std::uint64_t serial, std::uint64_t sequence, const AudioClip* clip) {
  AudioCommand command;
  command.kind = AudioCommand::Kind::Play;
  command.voice = voice;
  command.serial = serial;
  command.sequence = sequence;
  command.clip = clip;
  command.loop = (serial % 2) == 0;
  command.pitch = 0.5f + static_cast<float>(serial % 7) * 0.25f;
  return command;
}

TEST(AudioMixerThread, RenderingNeverAllocatesWhateverTheCommands) {
  const std::shared_ptr<AudioClip> mono = Tone(3000, 1);
  const std::shared_ptr<AudioClip> stereo = Tone(5000, 2);
  AudioMixer mixer(32, 44100);
  std::uint64_t sequence = 0;
  for (int i = 0; i < 1000; ++i) {
    ++sequence;
    // Nothing is rendered yet, so the queue has to hold all of these commands plus the three
    // below, 1003 in total.
    ASSERT_TRUE(mixer.Submit(Play(i % 32, static_cast<std::uint64_t>(i + 1), sequence, i % 3 == 0 ? stereo.get() : mono.get())));
  }
  AudioCommand update;
  update.kind = AudioCommand::Kind::Update;
  // The loop's last play, i = 999, went to voice 999 % 32 = 7 with serial 1000; the update names
  // that same pair.
  update.voice = 999 % 32;
  update.serial = 1000;
  update.sequence = ++sequence;
  update.gainLeft = 0.2f;
  ASSERT_TRUE(mixer.Submit(update));
  AudioCommand master;
  master.kind = AudioCommand::Kind::Master;
  master.masterGain = 0.5f;
  master.sequence = ++sequence;
  ASSERT_TRUE(mixer.Submit(master));
  // Voice 77 is outside the mixer's 32. The command is still accepted and its sequence still
  // counts as applied, as the appliedSequence check below shows.
  AudioCommand badVoice = Play(77, 5000, ++sequence, mono.get());
  ASSERT_TRUE(mixer.Submit(badVoice));

  std::vector<float> block(2 * 512);
  // The block is allocated before watching starts, and watching ends before the expectations run,
  // so the count covers the Render calls alone.
  g_watchedAllocations = 0;
  t_watching = true;
  for (int i = 0; i < 40; ++i) mixer.Render(block.data(), 512);
  t_watching = false;
  EXPECT_EQ(g_watchedAllocations.load(), 0);
  EXPECT_EQ(mixer.appliedSequence(), sequence);
  EXPECT_EQ(mixer.framesRendered(), 40 * 512);
  for (float sample : block) {
    EXPECT_GE(sample, -1.0f);
    EXPECT_LE(sample, 1.0f);
  }
}

TEST(AudioMixerThread, TheMainThreadSubmitsWhileTheDeviceThreadRenders) {
  const std::shared_ptr<AudioClip> clip = Tone(2000, 1);
  AudioMixer mixer(8, 44100);
  std::atomic<bool> done{false};
  std::atomic<int> allocations{0};
  std::thread device([&] {
    std::vector<float> block(2 * 256);
    t_watching = true;
    const int before = g_watchedAllocations.load();
    while (!done.load()) mixer.Render(block.data(), 256);
    // One more pass after done is seen: commands may have been submitted between the last Render
    // in the loop and the store to done, and this one picks them up.
    mixer.Render(block.data(), 256);
    allocations = g_watchedAllocations.load() - before;
    t_watching = false;
  });
  constexpr std::uint64_t kCommands = 20000;  // several times the ring
  // Sequence doubles as serial and picks the voice, so serial % 8 tells which voice a play belongs
  // to. A full queue makes Submit return false, and the same command is retried so that none is
  // lost or reordered.
  for (std::uint64_t sequence = 1; sequence <= kCommands; ++sequence) {
    const AudioCommand command = Play(static_cast<int>(sequence % 8), sequence, sequence, clip.get());
    while (!mixer.Submit(command)) std::this_thread::yield();
  }
  done = true;
  // After the join no other thread touches the mixer, so its state can be read below.
  device.join();
  EXPECT_EQ(mixer.appliedSequence(), kCommands) << "every command reached the mixer, in order";
  EXPECT_EQ(allocations.load(), 0);
  // The last play of each voice is the one it reports (or it has already run out).
  for (int voice = 0; voice < 8; ++voice) {
    const std::uint64_t serial = mixer.activeSerial(voice);
    EXPECT_TRUE(serial == 0 || serial % 8 == static_cast<std::uint64_t>(voice)) << "voice " << voice;
    // The last eight serials, 19993 to 20000, cover each voice once: voice 3 must report 19995, or
    // 0 if that play has ended.
    EXPECT_TRUE(serial == 0 || serial > kCommands - 8) << "voice " << voice;
  }
}

TEST(AudioMixerLevels, AnOverloadedMixIsTurnedDownAsAWholeRatherThanClipped) {
  // One second of clip outlasts the 42 blocks of 512 frames (21504) rendered here, so voice 0,
  // which does not loop, is still sounding at the end.
  const std::shared_ptr<AudioClip> level = AudioClip::Create("level", std::vector<float>(44100, 0.5f), 1, 44100);
  AudioMixer mixer(8, 44100);
  for (int voice = 0; voice < 8; ++voice) {
    AudioCommand play = Play(voice, static_cast<std::uint64_t>(voice + 1), static_cast<std::uint64_t>(voice + 1), level.get());
    play.pitch = 1.0f;
    play.gainLeft = 1.0f;
    play.gainRight = 0.5f;
    mixer.Submit(play);
  }
  std::vector<float> block(2 * 512);
  mixer.Render(block.data(), 512);
  // Summed: 4 left and 2 right; limited to fit, the right ear stays half the left.
  EXPECT_FLOAT_EQ(block[0], 1.0f);
  EXPECT_FLOAT_EQ(block[1], 0.5f);
  // The last frame of the block: the reduction holds from the first sample to the last.
  EXPECT_FLOAT_EQ(block[2 * 511], 1.0f);
  EXPECT_FLOAT_EQ(block[2 * 511 + 1], 0.5f);

  // Once most voices are gone, the level comes back up to the untouched sum.
  for (int voice = 1; voice < 8; ++voice) {
    AudioCommand stop;
    stop.kind = AudioCommand::Kind::Stop;
    stop.voice = voice;
    // Each stop carries the serial its voice was played with, and sequences 101 to 107 stay above
    // the plays' 1 to 8.
    stop.serial = static_cast<std::uint64_t>(voice + 1);
    stop.sequence = static_cast<std::uint64_t>(100 + voice);
    mixer.Submit(stop);
  }
  mixer.Render(block.data(), 512);
  // Voice 0 alone sums to 0.5 left, but the gain is still reduced from the loud block and rises
  // gradually instead of jumping.
  EXPECT_LT(block[0], 0.5f) << "still recovering";
  for (int i = 0; i < 40; ++i) mixer.Render(block.data(), 512);
  EXPECT_FLOAT_EQ(block[0], 0.5f);
  EXPECT_FLOAT_EQ(block[1], 0.25f);
}

}  // namespace
