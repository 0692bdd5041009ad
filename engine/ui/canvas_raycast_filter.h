#pragma once
// A component on a graphic or one of its ancestors that can veto a UI ray cast at a screen
// point (masks outside their rect, canvas groups that do not block).
#include "engine/core/vector2.h"

namespace engine {

class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

}  // namespace engine
