/*
 * Keeps the list of enabled event systems, runs the input module each frame and answers which
 * graphics lie under a screen point. The first system in the list is the current one, so when it
 * is disabled the next takes over, and enabling it again puts it last. Ray casts collect a fresh
 * draw list of the system's own scene on each call, so their cost grows with the UI.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {

std::vector<Ref<EventSystem>>& EnabledSystems() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

}  // namespace

EventSystem* EventSystem::current() {
  auto& systems = EnabledSystems();
  std::erase_if(systems, [](const Ref<EventSystem>& system) { return !system; });
  return systems.empty() ? nullptr : systems.front().get();
}

void EventSystem::OnEnable() {
  auto& systems = EnabledSystems();
  if (std::find(systems.begin(), systems.end(), Ref<EventSystem>(this)) == systems.end()) systems.emplace_back(this);
}

void EventSystem::OnDisable() {
  auto& systems = EnabledSystems();
  std::erase_if(systems, [this](const Ref<EventSystem>& system) { return !system || system.get() == this; });
}

void EventSystem::Update() {
  // Without an active and enabled module on the same object, no input is processed here.
  auto* module = GetComponent<StandaloneInputModule>();
  if (module != nullptr && module->isActiveAndEnabled()) module->Process();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  RaycastAll(eventData.position, results);
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
  results.clear();
  const UIDrawList list = UIDrawList::Collect(scene());
  const std::vector<UIDrawItem>& items = list.items();
  // Goes backwards through the draw list, so what is drawn last, on top, comes first in results
  // and gets index 0.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const Graphic& graphic = *it->graphic;
    if (!graphic.raycastTarget || !list.RaycastHits(*it, screenPoint)) continue;
    RaycastResult result;
    result.gameObject = &graphic.gameObject();
    result.graphic = &graphic;
    result.sortingOrder = it->sortingOrder;
    result.depth = it->depth;
    result.index = static_cast<int>(results.size());
    result.screenPosition = screenPoint;
    results.push_back(result);
  }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  Vector2 position;
  // Negative ids stand for the mouse; others must match a touch's fingerId, and a touch that is
  // gone is over nothing.
  if (pointerId < 0) {
    const Vector3 mouse = Input::mousePosition();
    position = {mouse.x, mouse.y};
  } else {
    const auto& touches = Input::touches();
    const auto touch = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == pointerId; });
    if (touch == touches.end()) return false;
    position = touch->position;
  }
  std::vector<RaycastResult> results;
  RaycastAll(position, results);
  return !results.empty();
}

}  // namespace engine
