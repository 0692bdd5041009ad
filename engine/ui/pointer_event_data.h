#pragma once
// The state of one pointer (a finger, or the mouse with id -1) handed to UI event handlers.
// Objects are weak handles: a handler may destroy the pressed object.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/ui/raycast_result.h"

namespace engine {

struct PointerEventData {
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = 0;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  InputButton button = InputButton::Left;
  // What received the press (the down handler, or the click handler when nothing took the
  // down), and what the ray cast hit at the press.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  // The object the pointer is over, by the last enter.
  Ref<GameObject> pointerEnter;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  int clickCount = 0;
  float clickTime = 0.0f;
  // A handler may mark the event as consumed; the original engine's handlers rarely look.
  bool used = false;

  void Use() { used = true; }
};

}  // namespace engine
