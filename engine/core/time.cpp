/*
 * Setters that log a rejected value and keep the old one. The tests are negated because
 * comparisons with NaN are false, so `!(seconds > 0.0f)` refuses NaN along with zero and
 * negatives; only the time scale accepts zero.
 */
#include "engine/core/time.h"

#include <string>

#include "engine/core/debug.h"

namespace engine {

void Time::SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0.0f)) {
    Debug::LogError("Time.fixedDeltaTime must be positive; keeping " + std::to_string(state_.fixedDeltaTime));
    return;
  }
  state_.fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (!(seconds > 0.0f)) {
    Debug::LogError("Time.maximumDeltaTime must be positive; keeping " + std::to_string(state_.maximumDeltaTime));
    return;
  }
  state_.maximumDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f)) {
    Debug::LogError("Time.timeScale must be zero or positive; keeping " + std::to_string(state_.timeScale));
    return;
  }
  state_.timeScale = scale;
}

}  // namespace engine
