#pragma once
// Turns the frame's touches (or, when no finger is down, the left mouse button) into UI
// pointer events: enter and exit as the pointer moves over elements, down to the topmost
// element's down handler on press, up to the pressed element on release, and click when the
// release happens over the same element that took the press. Sits on the EventSystem's
// object, which runs it once per frame in its Update.
#include <map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class EventSystem;

class StandaloneInputModule : public Behaviour {
 public:
  static constexpr int kMousePointerId = -1;

  // Reads Input and dispatches this frame's pointer events.
  void Process();

  // The module's state for a pointer; null when it has none (a finger not down).
  const PointerEventData* GetPointerData(int pointerId) const;

 protected:
  void OnDisable() override;

 private:
  PointerEventData& Pointer(int pointerId);
  void Raycast(EventSystem& system, PointerEventData& data);
  void Press(PointerEventData& data);
  void Release(PointerEventData& data, bool canceled);
  // Sends exit to what the pointer left and enter to what it is now over (null: over nothing).
  void HandleEnterExit(PointerEventData& data, GameObject* over);

  std::map<int, PointerEventData> pointers_;
  std::vector<RaycastResult> scratch_;
};

}  // namespace engine
