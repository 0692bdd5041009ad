#pragma once
// One UI element under a screen point, as EventSystem::RaycastAll reports it (topmost first).
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/ui/graphic.h"

namespace engine {

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  // The render order of the graphic's canvas, and the graphic's draw position inside the
  // whole UI (higher = drawn later = on top).
  int sortingOrder = 0;
  int depth = 0;
  // Position in the sorted result list.
  int index = 0;
  Vector2 screenPosition;

  bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace engine
