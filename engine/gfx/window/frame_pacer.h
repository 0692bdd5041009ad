#pragma once
// Holds a frame loop to a target rate by sleeping away what is left of each frame. Vsync is
// off, so without this the loop runs as fast as the machine allows.
#include <chrono>

namespace engine {

class FramePacer {
 public:
  // Call once per frame, after presenting. Returns when 1/targetFps has passed since the
  // previous return. targetFps <= 0 (the engine's -1 "platform default") does not wait.
  // A frame that ran late is not made up for by later short frames beyond one frame of slack:
  // after a stall the rhythm restarts from now.
  void PaceTo(int targetFps);

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_{};
  bool started_ = false;
};

}  // namespace engine
