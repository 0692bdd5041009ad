#pragma once
// A raw event as a source reports it, before the input system folds it into the frame's
// snapshot. Positions are in screen pixels with the origin at the bottom-left, as game code
// written for the original engine expects; a window source flips its y before reporting.
#include "engine/core/vector2.h"
#include "engine/input/key_code.h"

namespace engine {

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp };

  Kind kind = Kind::PointerMove;
  int pointerId = 0;  // 0 = first finger or the mouse
  // 0 is the primary button, which is also a touch; 1 and 2 are mouse-only buttons.
  int mouseButton = 0;
  Vector2 position;
  KeyCode key = KeyCode::None;
};

}  // namespace engine
