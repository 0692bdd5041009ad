#pragma once
// Everything the game runs on, wired together in frame order: the loop with its clock, the
// input, and (as they arrive) physics, networking and the renderer. One per process; tests
// use their own TestWorld instead.
#include <memory>

#include "engine/core/engine_loop.h"
#include "engine/input/input_frame_step.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/platform/http_system.h"

namespace app {

struct EngineHostSettings {
  // Seconds per frame for a deterministic run; 0 follows the wall clock.
  double fixedFrameSeconds = 0.0;
};

class EngineHost {
 public:
  explicit EngineHost(const EngineHostSettings& settings);
  ~EngineHost();
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  engine::EngineLoop& loop() { return *loop_; }
  engine::Scene& scene() { return loop_->scene(); }
  engine::InputSystem& input() { return input_; }
  // Input fed by code (the bot); always present, empty unless someone scripts it.
  engine::ScriptedInputSource& scriptedInput() { return *scripted_; }

 private:
  engine::InputSystem input_;
  engine::InputSystem::ScopedCurrent currentInput_{input_};
  engine::ScriptedInputSource* scripted_ = nullptr;  // owned by input_
  std::unique_ptr<engine::EngineLoop> loop_;
  std::unique_ptr<engine::InputFrameStep> inputStep_;
  std::unique_ptr<engine::HttpSystem> http_;
};

}  // namespace app
