#pragma once
// Input as game code reads it: a static facade over InputSystem::Current(). Without a current
// system (tools, tests that need none) every read is empty, false or zero.
#include <vector>

#include "engine/core/vector3.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
 public:
  static int touchCount();
  // Throws std::out_of_range unless 0 <= index < touchCount().
  static Touch GetTouch(int index);
  // Valid until the next frame begins.
  static const std::vector<Touch>& touches();

  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // The game runs as on a phone, so touch is always there.
  static bool touchSupported() { return true; }
  static bool multiTouchEnabled();
  // Ignored without a current system.
  static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace engine
