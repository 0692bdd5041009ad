#pragma once
// Where raw input comes from: the window's event pump, a script in a test, a bot.
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class IInputSource {
 public:
  virtual ~IInputSource() = default;
  // Called once per frame before anything else of that frame runs; appends the events that
  // happened since the previous call, oldest first. frameCount is the frame about to start.
  virtual void Poll(int frameCount, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
