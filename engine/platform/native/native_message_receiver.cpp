/*
 * Keeps one handler per message name and runs it when a message of that name arrives. Handlers
 * with an owner and handlers without one share the same map. FindLive decides whether an entry
 * still counts, so Handles and Receive give the same answer.
 */
#include "engine/platform/native/native_message_receiver.h"

namespace engine {

void NativeMessageReceiver::Register(std::string methodName, Handler handler) {
  // Calling an empty std::function throws, so registering one removes the name instead.
  if (!handler) {
    Unregister(methodName);
    return;
  }
  handlers_[std::move(methodName)] = Entry{std::move(handler), Ref<Object>(), false};
}

void NativeMessageReceiver::Store(std::string methodName, Ref<Object> owner, Handler handler) {
  handlers_[std::move(methodName)] = Entry{std::move(handler), owner, true};
}

void NativeMessageReceiver::Unregister(std::string_view methodName) {
  auto it = handlers_.find(methodName);
  if (it != handlers_.end()) handlers_.erase(it);
}

const NativeMessageReceiver::Entry* NativeMessageReceiver::FindLive(std::string_view methodName) const {
  auto it = handlers_.find(methodName);
  if (it == handlers_.end()) return nullptr;
  // A null owner means destroyed only when hasOwner is set; such an entry stays in the map until
  // it is replaced or unregistered.
  if (it->second.hasOwner && !it->second.owner) return nullptr;
  return &it->second;
}

bool NativeMessageReceiver::Handles(std::string_view methodName) const { return FindLive(methodName) != nullptr; }

bool NativeMessageReceiver::Receive(std::string_view methodName, const std::string& text) {
  const Entry* entry = FindLive(methodName);
  if (entry == nullptr) return false;
  // A copy, because the handler may register, unregister or destroy this receiver.
  Handler handler = entry->handler;
  handler(text);
  return true;
}

NativeMessageReceiver& NativeMessageReceiver::GetOrAdd(GameObject& object) {
  if (auto* existing = object.GetComponent<NativeMessageReceiver>()) return *existing;
  return object.AddComponent<NativeMessageReceiver>();
}

}  // namespace engine
