#include "engine/ui/event_trigger.h"

namespace engine {

Subscription EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> listener) {
  Entry entry;
  entry.eventID = type;
  const Subscription token = entry.callback.Add(std::move(listener));
  triggers.push_back(std::move(entry));
  return token;
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& eventData) {
  // By index, on a copy of each entry's event: a callback may add entries, which can move
  // the vector.
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    if (triggers[i].eventID != type) continue;
    const Event<PointerEventData&> callback = triggers[i].callback;
    callback.Invoke(eventData);
  }
}

}  // namespace engine
