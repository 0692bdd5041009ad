#pragma once
// A deterministic engine for tests: a frame loop on a fixed frame time with its scene active,
// scripted input feeding the input system, a fixed random seed, the engine log captured, and
// (when asked) a fresh persistent data folder with the preference store opened in it.
// Making the world and destroying it both reset the process-wide state (process_state.h), so
// a fixture sets only what it wants different, after the world exists. Destroying the world
// destroys everything it made and removes the data folder.
#include <filesystem>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/engine_loop.h"
#include "engine/core/frame_clock.h"
#include "engine/input/input_frame_step.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "tests/support/log_capture.h"

namespace testsupport {

struct TestWorldSettings {
  double frameSeconds = 1.0 / 60.0;
  int seed = 1;
  // Configures Application paths to a temporary folder and opens PlayerPrefs there.
  bool dataDirectory = false;
  // Adds an audio system on the null device, rendering each frame's time at frame end.
  bool audio = false;
};

class TestWorld {
 public:
  explicit TestWorld(TestWorldSettings settings = {});
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::EngineLoop& loop() { return *loop_; }
  engine::Scene& scene() { return loop_->scene(); }
  LogCapture& log() { return log_; }
  engine::FixedFrameClock& clock() { return *clock_; }
  engine::InputSystem& input() { return input_; }
  engine::ScriptedInputSource& script() { return *script_; }
  // Empty unless the settings asked for a data directory.
  const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
  // Null unless the settings asked for audio.
  engine::AudioSystem* audio() { return audio_.get(); }

  void Frame() { loop_->RunFrame(); }
  void Frames(int count) { loop_->RunFrames(count); }
  void Seconds(double seconds) { loop_->RunForSeconds(seconds); }

 private:
  LogCapture log_;
  std::filesystem::path dataDirectory_;
  engine::InputSystem input_;
  engine::InputSystem::ScopedCurrent currentInput_{input_};
  engine::ScriptedInputSource* script_ = nullptr;  // owned by input_
  engine::FixedFrameClock* clock_ = nullptr;       // owned by loop_
  std::unique_ptr<engine::EngineLoop> loop_;
  std::unique_ptr<engine::InputFrameStep> inputStep_;
  std::unique_ptr<engine::AudioSystem> audio_;
};

}  // namespace testsupport
