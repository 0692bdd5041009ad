#pragma once
// What the main thread tells the mixer, through a fixed ring so the audio thread never waits
// or allocates. Plain data: the clip pointer stays valid while the audio system retains it.
#include <cstdint>

namespace engine {

class AudioClip;

struct AudioCommand {
  enum class Kind : std::uint8_t { Play, Stop, Update, Master };

  Kind kind = Kind::Play;
  int voice = 0;
  std::uint64_t serial = 0;    // which play of that voice (Play, Stop, Update)
  std::uint64_t sequence = 0;  // order of issue, reported back once applied
  const AudioClip* clip = nullptr;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  double startFrame = 0.0;  // Play: position in the clip, in its frames
  float masterGain = 1.0f;  // Master
  bool paused = false;      // Master: voices hold their place and the output is silent
};

}  // namespace engine
