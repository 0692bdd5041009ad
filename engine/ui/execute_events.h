#pragma once
// Delivers a UI event to the components of an object that implement the handler interface,
// as the original engine's ExecuteEvents. Handlers are collected as weak handles before any
// is called, so a handler may destroy its own object or others.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

class ExecuteEvents {
 public:
  template <class Handler>
  static bool CanHandle(const GameObject& object) {
    return !Handlers<Handler>(object).empty();
  }

  // Calls call(Handler&) on every live, enabled handler of the object. False when none.
  template <class Handler, class Call>
  static bool Execute(GameObject* object, Call&& call) {
    if (object == nullptr || !object->IsAlive()) return false;
    const std::vector<Ref<Component>> handlers = Handlers<Handler>(*object);
    for (const Ref<Component>& handler : handlers) {
      Component* component = handler.get();
      if (component == nullptr || !IsLive(*component)) continue;
      call(*dynamic_cast<Handler*>(component));
    }
    return !handlers.empty();
  }

  // The first object from `start` up its parents with a handler; null when none.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* start) {
    for (Transform* t = start != nullptr ? &start->transform() : nullptr; t != nullptr; t = t->parent()) {
      if (CanHandle<Handler>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
  }

  // Executes on GetEventHandler(start) and returns that object (null when none handled it).
  template <class Handler, class Call>
  static GameObject* ExecuteHierarchy(GameObject* start, Call&& call) {
    GameObject* target = GetEventHandler<Handler>(start);
    if (target != nullptr) Execute<Handler>(target, call);
    return target;
  }

 private:
  static bool IsLive(const Component& component) {
    if (!component.IsAlive()) return false;
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component)) return behaviour->isActiveAndEnabled();
    return component.gameObject().activeInHierarchy();
  }

  template <class Handler>
  static std::vector<Ref<Component>> Handlers(const GameObject& object) {
    std::vector<Ref<Component>> out;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      Component* component = object.componentAt(i);
      if (dynamic_cast<Handler*>(component) != nullptr && IsLive(*component)) out.emplace_back(component);
    }
    return out;
  }
};

}  // namespace engine
