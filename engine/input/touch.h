#pragma once
// One finger as the frame sees it. Positions are screen pixels as the sources report them;
// deltaPosition is the change since the previous frame's snapshot.
#include "engine/core/vector2.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

}  // namespace engine
