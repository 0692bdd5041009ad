/*
 * Turns touches or the mouse into pointer events, keeping one PointerEventData per pointer in
 * pointers_ between frames. For each pointer, Process updates the position, casts a ray, and then
 * passes the hit to HandleEnterExit, Press and Release as the input demands. Touches take the
 * whole frame when there are any; the mouse is read only when there are none. Finger entries live
 * from first sight to release, while the mouse entry stays until the module is disabled.
 */
#include "engine/ui/standalone_input_module.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
namespace {

// Taps closer together than this count up clickCount, as in the original engine.
constexpr float kMultiClickSeconds = 0.3f;

// Weak handles: an exit or enter handler may destroy objects of either chain at once.
std::vector<Ref<GameObject>> Chain(GameObject* object) {
  // Runs from the object itself up to its root; a null object gives an empty chain.
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr; t = t->parent()) {
    chain.emplace_back(&t->gameObject());
  }
  return chain;
}

}  // namespace

const PointerEventData* StandaloneInputModule::GetPointerData(int pointerId) const {
  const auto found = pointers_.find(pointerId);
  return found == pointers_.end() ? nullptr : &found->second;
}

// Finds or creates the entry. The map's references stay valid while other pointers are added, and
// end when this entry is erased.
PointerEventData& StandaloneInputModule::Pointer(int pointerId) {
  auto [it, added] = pointers_.try_emplace(pointerId);
  if (added) it->second.pointerId = pointerId;
  return it->second;
}

void StandaloneInputModule::Raycast(EventSystem& system, PointerEventData& data) {
  system.RaycastAll(data, scratch_);
  // An empty result overwrites the last hit, so a pointer that moved off everything does not keep
  // its old target.
  data.pointerCurrentRaycast = scratch_.empty() ? RaycastResult{} : scratch_.front();
}

void StandaloneInputModule::Process() {
  EventSystem* system = GetComponent<EventSystem>();
  if (system == nullptr) system = EventSystem::current();
  if (system == nullptr) return;

  const std::vector<Touch>& touches = Input::touches();
  if (!touches.empty()) {
    for (const Touch& touch : touches) {
      PointerEventData& data = Pointer(touch.fingerId);
      data.button = PointerEventData::InputButton::Left;
      // Must be computed before the position is overwritten. A touch that has just begun has no
      // earlier position to measure from.
      data.delta = touch.phase == TouchPhase::Began ? Vector2::zero : touch.position - data.position;
      data.position = touch.position;
      Raycast(*system, data);
      GameObject* over = data.pointerCurrentRaycast.gameObject.get();
      if (touch.phase == TouchPhase::Began) {
        // Enter goes out before down, so a handler is hovered by the time it is pressed.
        HandleEnterExit(data, over);
        Press(data);
      } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // Up and click go out before exit, the reverse of the order at the start. The erase comes
        // last because data refers into the map entry.
        Release(data, touch.phase == TouchPhase::Canceled);
        HandleEnterExit(data, nullptr);
        pointers_.erase(touch.fingerId);
      } else {
        HandleEnterExit(data, over);
      }
    }
    return;
  }

  // A finger that vanished without an end (its source was removed) is released as canceled.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->first == kMousePointerId) {
      ++it;
      continue;
    }
    // Canceled, so the pressed element gets its up event but no click.
    Release(it->second, true);
    HandleEnterExit(it->second, nullptr);
    it = pointers_.erase(it);
  }

  // Asked before Pointer() creates the entry. It forces one full pass for a new mouse entry, so an
  // element under a resting cursor is still entered.
  const bool fresh = !pointers_.contains(kMousePointerId);
  PointerEventData& mouse = Pointer(kMousePointerId);
  const Vector3 position = Input::mousePosition();
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  // A resting mouse with no button change needs no ray cast; headless runs have one all along.
  if (!fresh && !down && !up && position.x == mouse.position.x && position.y == mouse.position.y) return;
  mouse.button = PointerEventData::InputButton::Left;
  mouse.delta = Vector2(position.x, position.y) - mouse.position;
  mouse.position = {position.x, position.y};
  Raycast(*system, mouse);
  HandleEnterExit(mouse, mouse.pointerCurrentRaycast.gameObject.get());
  // Press runs before release, so a button that goes down and up within one frame still makes a
  // full click.
  if (down) Press(mouse);
  if (up) Release(mouse, false);
}

void StandaloneInputModule::Press(PointerEventData& data) {
  GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
  data.eligibleForClick = true;
  data.delta = Vector2::zero;
  data.used = false;
  data.pressPosition = data.position;
  // Keeps what was hit at press time, since the current ray cast is replaced as the pointer moves.
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      hit, [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
  // When nothing took the down event, the click handler counts as pressed. Release compares
  // pointerPress with the click handler, so an element that handles clicks alone could not be
  // clicked otherwise.
  if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);

  const float now = Time::unscaledTime();
  if (pressed != nullptr && Ref<GameObject>(pressed) == data.pointerPress && now - data.clickTime < kMultiClickSeconds) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = hit;
}

// Sends up to the element that took the press, wherever the pointer is now. A click also needs the
// current hit to resolve to that same element: pressing on a button's icon and releasing on its
// caption clicks if both resolve to the button.
void StandaloneInputModule::Release(PointerEventData& data, bool canceled) {
  GameObject* pressed = data.pointerPress.get();
  if (pressed != nullptr) {
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
  }
  GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  pressed = data.pointerPress.get();  // the up handler may have destroyed it
  if (!canceled && pressed != nullptr && pressed == clickHandler && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressed,
                                                 [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
  }
  data.eligibleForClick = false;
  // Cleared so that a later release without a press sends neither up nor click.
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
}

// Compares the two ancestor chains, innermost object first. Moving from B to C, both children of
// A, exits B and enters C while A hears nothing.
void StandaloneInputModule::HandleEnterExit(PointerEventData& data, GameObject* over) {
  GameObject* previous = data.pointerEnter.get();
  if (previous == over) return;
  // Both chains are taken before a handler runs, so changes that handlers make to the hierarchy do
  // not alter who is notified.
  const std::vector<Ref<GameObject>> oldChain = Chain(previous);
  const std::vector<Ref<GameObject>> newChain = Chain(over);
  const auto contains = [](const std::vector<Ref<GameObject>>& chain, const Ref<GameObject>& object) {
    return std::any_of(chain.begin(), chain.end(), [&](const Ref<GameObject>& other) { return other.id() == object.id(); });
  };
  // Objects in both chains (common ancestors) stay entered.
  for (const Ref<GameObject>& object : oldChain) {
    // Every object above the first shared one is shared too, so the walk can stop here.
    if (contains(newChain, object)) break;
    ExecuteEvents::Execute<IPointerExitHandler>(object.get(),
                                                [&](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
  }
  data.pointerEnter = over;
  for (const Ref<GameObject>& object : newChain) {
    if (contains(oldChain, object)) break;
    ExecuteEvents::Execute<IPointerEnterHandler>(object.get(),
                                                 [&](IPointerEnterHandler& handler) { handler.OnPointerEnter(data); });
  }
}

// Ends each pointer as canceled: pressed elements get up without a click and hovered ones get
// exit, so none stays pressed or entered while the module is off.
void StandaloneInputModule::OnDisable() {
  for (auto& [id, data] : pointers_) {
    Release(data, true);
    HandleEnterExit(data, nullptr);
  }
  pointers_.clear();
}

}  // namespace engine
