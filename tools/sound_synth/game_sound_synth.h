#pragma once
// The game's sounds, made from oscillators, noise and envelopes rather than recorded, so the
// repository holds no audio files: the build runs this to write them into the packaged tree.
// Every sound is mono at 44.1 kHz and the same samples on every build.
#include <vector>

#include "game/common/game_sound_name.h"

namespace tools {

inline constexpr int kSynthFrequency = 44100;

std::vector<float> SynthesizeGameSound(marudo::GameSoundName name);

}  // namespace tools
