#pragma once
// Puts an InputSystem into the frame loop: the frame's input snapshot is built first thing in
// every frame, before any fixed step or Update reads it.
#include "engine/core/engine_system.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"

namespace engine {

class InputFrameStep final : public IEngineSystem {
 public:
  explicit InputFrameStep(InputSystem& input) : input_(input) {}
  void OnFrameStart() override { input_.BeginFrame(Time::frameCount()); }

 private:
  InputSystem& input_;
};

}  // namespace engine
