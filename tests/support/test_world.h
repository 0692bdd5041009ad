#pragma once
// A deterministic engine for tests: a frame loop on a fixed frame time, its scene active,
// the engine log captured. Destroying the world destroys everything it made.
#include <memory>

#include "engine/core/engine_loop.h"
#include "engine/core/frame_clock.h"
#include "tests/support/log_capture.h"

namespace testsupport {

struct TestWorldSettings {
  double frameSeconds = 1.0 / 60.0;
};

class TestWorld {
 public:
  explicit TestWorld(TestWorldSettings settings = {});
  ~TestWorld();

  engine::EngineLoop& loop() { return *loop_; }
  engine::Scene& scene() { return loop_->scene(); }
  LogCapture& log() { return log_; }
  engine::FixedFrameClock& clock() { return *clock_; }

  void Frame() { loop_->RunFrame(); }
  void Frames(int count) { loop_->RunFrames(count); }
  void Seconds(double seconds) { loop_->RunForSeconds(seconds); }

 private:
  LogCapture log_;
  engine::FixedFrameClock* clock_ = nullptr;  // owned by loop_
  std::unique_ptr<engine::EngineLoop> loop_;
};

}  // namespace testsupport
