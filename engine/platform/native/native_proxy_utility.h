#pragma once
// Named objects for native plug-ins to address: each proxy is a child, by its name, of one
// root object "NativeProxyParent" in the active scene, created on first use and kept for the
// rest of the run (nothing ever removes the parent). The engine has a single scene for the
// whole run, so the parent outlives every view that borrows a proxy.
//
// Main thread only.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"

namespace engine {

class NativeProxyUtility {
 public:
  static constexpr std::string_view kParentName = "NativeProxyParent";

  // The proxy object of that name with a T on it, each created when missing. A name that is
  // empty or holds '/' cannot be addressed by a native message and throws
  // std::invalid_argument; so does calling without an active scene (std::logic_error).
  template <class T>
  static T& GetOrAddNativeProxy(const std::string& name) {
    GameObject& proxy = GetOrAddProxyObject(name);
    if (T* existing = proxy.GetComponent<T>()) return *existing;
    return proxy.AddComponent<T>();
  }

  // Destroys the proxy at once (so a new one of the same name can follow in the same frame);
  // safe from inside the proxy's own message handler. Nothing happens when there is none.
  static void RemoveNativeProxy(const std::string& name);

  static GameObject* FindNativeProxy(const std::string& name);

 private:
  static GameObject& GetOrAddProxyObject(const std::string& name);
};

}  // namespace engine
