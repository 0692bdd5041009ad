#pragma once
// Runs a step once per frame, in the main-thread dispatch of the running engine loop, for as
// long as the step answers true. The first run is in the next dispatch (from inside a
// dispatch: the following one). For framework code that polls something each frame without
// a scene object to own a routine. Main thread only.
#include <functional>

namespace Velmora::Utility {

class EachFrame {
 public:
  // False (and the step never runs) when no engine loop is running.
  static bool Run(std::function<bool()> step);
};

}  // namespace Velmora::Utility
