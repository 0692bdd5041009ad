#pragma once
// Everything the game runs on, wired together in frame order: the loop with its clock, the
// input, networking, the renderer and the sound (the null backend until a window's backend is given).
// One per process; tests use their own TestWorld instead.
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine_loop.h"
#include "engine/gfx/render_backend.h"
#include "engine/gfx/render_system.h"
#include "engine/input/input_frame_step.h"
#include "engine/input/input_source.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/http/http_system.h"

namespace app {

struct EngineHostSettings {
  // Seconds per frame for a deterministic run; 0 follows the wall clock.
  double fixedFrameSeconds = 0.0;
  // The sound card (a window run); otherwise, or where there is none, the null device.
  bool audioDevice = false;
  // Non-empty: the mixed sound is written to this WAV file, following game time.
  std::string audioDumpPath{};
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
  engine::RenderSystem& rendering() { return *rendering_; }
  engine::PhysicsWorld& physics() { return *physics_; }
  engine::AudioSystem& audio() { return *audio_; }

  // A source owned by the caller (the window's); it must be removed before it is destroyed.
  void AddInputSource(engine::IInputSource* source) { input_.AddSource(source); }
  void RemoveInputSource(engine::IInputSource* source) { input_.RemoveSource(source); }
  // Null returns to the null backend. A GPU backend must be reset before its context goes.
  void SetRenderBackend(std::unique_ptr<engine::IRenderBackend> backend) { rendering_->SetBackend(std::move(backend)); }

 private:
  engine::InputSystem input_;
  engine::InputSystem::ScopedCurrent currentInput_{input_};
  engine::ScriptedInputSource* scripted_ = nullptr;  // owned by input_
  std::unique_ptr<engine::EngineLoop> loop_;
  std::unique_ptr<engine::InputFrameStep> inputStep_;
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::HttpSystem> http_;
  std::unique_ptr<engine::RenderSystem> rendering_;
  std::unique_ptr<engine::AudioSystem> audio_;
};

}  // namespace app
