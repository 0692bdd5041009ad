#pragma once
// Frame and physics time as game code reads it. All values are seconds. The frame loop is the
// only writer (TimeState); game code reads through Time. Main thread only.
#include <cstdint>

#include "engine/core/frame_clock.h"

namespace engine {

struct TimeState {
  float deltaTime = 0.0f;           // scaled, capped at maximumDeltaTime
  float unscaledDeltaTime = 0.0f;   // the frame's raw duration
  float smoothDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  double time = 0.0;                // scaled time since start, advanced by deltaTime
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double realtimeSinceStartup = 0.0;
  std::int64_t frameCount = 0;
  bool inFixedTimeStep = false;
};

class Time {
 public:
  // Inside a fixed step deltaTime reads the fixed step, as the original engine does.
  static float deltaTime() { return state_.inFixedTimeStep ? state_.fixedDeltaTime : state_.deltaTime; }
  static float unscaledDeltaTime() { return state_.unscaledDeltaTime; }
  static float smoothDeltaTime() { return state_.smoothDeltaTime; }
  static float fixedDeltaTime() { return state_.fixedDeltaTime; }
  static void SetFixedDeltaTime(float seconds);
  static float maximumDeltaTime() { return state_.maximumDeltaTime; }
  static void SetMaximumDeltaTime(float seconds);
  static float timeScale() { return state_.timeScale; }
  static void SetTimeScale(float scale);
  static float time() { return static_cast<float>(state_.inFixedTimeStep ? state_.fixedTime : state_.time); }
  static double timeAsDouble() { return state_.inFixedTimeStep ? state_.fixedTime : state_.time; }
  static float unscaledTime() { return static_cast<float>(state_.unscaledTime); }
  static float fixedTime() { return static_cast<float>(state_.fixedTime); }
  // On the wall clock this advances within a frame (a long load reads its own duration); on a
  // fixed clock it is the frame's simulated time, so real-time waits stay deterministic.
  static float realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
  static double realtimeSinceStartupAsDouble() {
    return liveClock_ != nullptr ? liveClock_->RealtimeSeconds() : state_.realtimeSinceStartup;
  }
  static int frameCount() { return static_cast<int>(state_.frameCount); }
  static bool inFixedTimeStep() { return state_.inFixedTimeStep; }

  // For the frame loop and for tests that set up a moment in time.
  static TimeState& MutableState() { return state_; }
  static void Reset() { state_ = TimeState{}; }
  // The frame loop installs its clock here for its lifetime when that clock follows the wall
  // (non-owning; null reads the frame's value). Returns the clock installed before.
  static const IFrameClock* SetLiveClock(const IFrameClock* clock) {
    const IFrameClock* previous = liveClock_;
    liveClock_ = clock != nullptr && clock->FollowsWall() ? clock : nullptr;
    return previous;
  }

 private:
  static inline TimeState state_{};
  static inline const IFrameClock* liveClock_ = nullptr;
};

}  // namespace engine
