#pragma once
// The scene's UI event hub: answers which UI elements lie under a screen point and drives its
// input module once per frame. The first enabled event system is current(), as in the
// original engine.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/vector2.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class EventSystem : public Behaviour {
 public:
  // Movement in pixels beyond which a press no longer counts as a tap for scroll views;
  // kept for data that sets it.
  int pixelDragThreshold = 10;

  static EventSystem* current();

  // Every active, enabled raycast target under the point, topmost first: higher canvas
  // render order first, then graphics drawn later first. Canvas groups that do not block,
  // masks that clip the point away and culled graphics are left out; a fully transparent
  // graphic is still hit, as in the original engine. Replaces the list's contents.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
  // Whether the pointer (-1 the mouse, else a touch's fingerId) is over a raycast target now.
  bool IsPointerOverGameObject(int pointerId = -1) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Runs the StandaloneInputModule on this object, if there is an enabled one.
  void Update() override;
};

}  // namespace engine
