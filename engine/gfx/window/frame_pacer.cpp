#include "engine/gfx/window/frame_pacer.h"

#include <thread>

namespace engine {

void FramePacer::PaceTo(int targetFps) {
  const Clock::time_point now = Clock::now();
  if (targetFps <= 0) {
    started_ = false;
    return;
  }
  if (!started_) {
    started_ = true;
    last_ = now;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
  const Clock::time_point deadline = last_ + period;
  if (now < deadline) {
    std::this_thread::sleep_until(deadline);
    last_ = deadline;
  } else if (now - deadline < period) {
    // Slightly late: keep the rhythm so the average rate stays on target.
    last_ = deadline;
  } else {
    last_ = now;
  }
}

}  // namespace engine
