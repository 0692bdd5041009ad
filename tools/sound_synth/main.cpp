// sound_synth OUTDIR: writes every game sound as OUTDIR/<Name>.wav.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/audio/wav_file.h"
#include "game/common/game_sound_name.h"
#include "tools/sound_synth/game_sound_synth.h"

// Exits with 2 on wrong usage, 1 when an exception stops the work and 0 on success. After a
// failure, files already written stay in the folder.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_synth OUTDIR (writes the game's sounds there as WAV files)\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    // Has to precede the writes; a folder that already exists is no error.
    std::filesystem::create_directories(folder);
    int written = 0;
    // The table drives the output, so a new entry also needs its case in SynthesizeGameSound.
    for (const auto& entry : marudo::kGameSoundNameTable) {
      const std::vector<float> samples = tools::SynthesizeGameSound(entry.value);
      engine::WriteWavFile(folder / (std::string(entry.name) + ".wav"), samples, 1, tools::kSynthFrequency);
      ++written;
    }
    std::printf("sound_synth: wrote %d sounds to %s\n", written, folder.string().c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sound_synth: %s\n", error.what());
    return 1;
  }
}
