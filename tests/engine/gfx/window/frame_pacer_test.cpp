// Only lower bounds on elapsed time: a slow machine can always take longer, never shorter.
#include "engine/gfx/window/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(FramePacerTest, FramesAreHeldToTheTargetRate) {
  engine::FramePacer pacer;
  pacer.PaceTo(50);  // starts the rhythm
  const Clock::time_point start = Clock::now();
  for (int frame = 0; frame < 5; ++frame) pacer.PaceTo(50);
  EXPECT_GE(Clock::now() - start, milliseconds(99));
}

TEST(FramePacerTest, AStallIsNotMadeUpByShortFramesAfterIt) {
  engine::FramePacer pacer;
  pacer.PaceTo(20);
  std::this_thread::sleep_for(milliseconds(200));  // four frames' worth
  pacer.PaceTo(20);
  const Clock::time_point start = Clock::now();
  pacer.PaceTo(20);
  EXPECT_GE(Clock::now() - start, milliseconds(49));
}

}  // namespace
