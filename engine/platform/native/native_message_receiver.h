#pragma once
// The component a native plug-in's messages land on. NativeReceivers::SendMessage finds the
// active object by name and calls, on every NativeMessageReceiver of it, the handler
// registered under the message's name with the message's one text.
//
// SDK components that answer the plug-ins derive from it and register their callbacks once,
// in their constructor or Awake, so each callback reads as the method it forwards to:
//
//   class InstallIdListener : public NativeMessageReceiver {
//    public:
//     InstallIdListener() { Register("InstallIdReceived", *this, &InstallIdListener::InstallIdReceived); }
//     void InstallIdReceived(const std::string& value);
//   };
//
// A component that cannot derive from it registers on a receiver of its object instead
// (NativeMessageReceiver::GetOrAdd(gameObject()).Register("Name", *this, &Owner::Method)):
// that form keeps a weak reference to the owner, and the handler is skipped once the owner
// is destroyed, as if it had never been registered.
//
// Main thread only, like every component.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class NativeMessageReceiver : public MonoBehaviour {
 public:
  using Handler = std::function<void(const std::string& text)>;

  // A second registration under the same name replaces the first.
  void Register(std::string methodName, Handler handler);
  template <class T>
  void Register(std::string methodName, T& owner, void (T::*method)(const std::string&)) {
    Ref<T> weakOwner(owner);
    Store(std::move(methodName), Ref<Object>(&owner), [weakOwner, method](const std::string& text) {
      if (T* alive = weakOwner.get()) (alive->*method)(text);
    });
  }
  // For callbacks whose text carries nothing (OnFetchSucceeded, OnInitializeFailed …).
  template <class T>
  void Register(std::string methodName, T& owner, void (T::*method)()) {
    Ref<T> weakOwner(owner);
    Store(std::move(methodName), Ref<Object>(&owner), [weakOwner, method](const std::string&) {
      if (T* alive = weakOwner.get()) (alive->*method)();
    });
  }
  void Unregister(std::string_view methodName);

  // Whether a message of that name would reach a live handler.
  bool Handles(std::string_view methodName) const;
  // Calls the handler; false when there is none (nothing is called).
  bool Receive(std::string_view methodName, const std::string& text);

  // The object's first receiver, added when it has none.
  static NativeMessageReceiver& GetOrAdd(GameObject& object);

 private:
  struct Entry {
    Handler handler;
    Ref<Object> owner;  // null: the handler belongs to the receiver itself
    bool hasOwner = false;
  };

  void Store(std::string methodName, Ref<Object> owner, Handler handler);
  const Entry* FindLive(std::string_view methodName) const;

  std::map<std::string, Entry, std::less<>> handlers_;
};

}  // namespace engine
