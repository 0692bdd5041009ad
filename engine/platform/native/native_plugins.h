#pragma once
// The publisher's native plug-ins, reached by their Java class names. Each class has a C++
// interface carrying its Java method names, under plugins/api/ (the engine names no plug-in);
// plugins/ registers the desktop implementations at start and a test may register a double.
//
// A call to a class nobody registered is a setup fault, not a game fault: it logs an error
// naming the class and the method, does nothing and answers the neutral value (false, 0,
// empty, null), so the game keeps running as it would on a device without that plug-in.
//
// Threads: any. The registry is guarded; the plug-in's own method runs on the calling thread
// outside the lock, so an implementation may register or call other plug-ins.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace engine {

class NativePlugins {
 public:
  // Replaces what was registered under the class name; a null implementation unregisters it.
  template <class I>
  static void Register(std::string_view className, std::shared_ptr<I> implementation) {
    if (!implementation) {
      Unregister(className);
      return;
    }
    Store(className, std::type_index(typeid(I)), std::shared_ptr<void>(std::move(implementation)));
  }
  template <class I>
  static void Register(std::shared_ptr<I> implementation) {
    Register<I>(I::kClassName, std::move(implementation));
  }

  // Null when nothing is registered, or when the class was registered with another interface
  // (logged: that is a wiring fault the caller cannot see otherwise).
  template <class I>
  static std::shared_ptr<I> Get(std::string_view className) {
    return std::static_pointer_cast<I>(Lookup(className, std::type_index(typeid(I)), typeid(I).name()));
  }
  template <class I>
  static std::shared_ptr<I> Get() {
    return Get<I>(I::kClassName);
  }

  // Runs call(implementation) and answers its result; methodName only names the call in the
  // error when there is no implementation.
  template <class I, class Fn>
  static auto Call(std::string_view className, std::string_view methodName, Fn&& call)
      -> std::invoke_result_t<Fn, I&> {
    using Result = std::invoke_result_t<Fn, I&>;
    std::shared_ptr<I> implementation = Get<I>(className);
    if (!implementation) {
      ReportMissing(className, methodName);
      if constexpr (std::is_void_v<Result>) {
        return;
      } else {
        return Result{};
      }
    }
    return std::forward<Fn>(call)(*implementation);
  }
  template <class I, class Fn>
  static auto Call(std::string_view methodName, Fn&& call) -> std::invoke_result_t<Fn, I&> {
    return NativePlugins::Call<I>(I::kClassName, methodName, std::forward<Fn>(call));
  }

  static bool IsRegistered(std::string_view className);
  static void Unregister(std::string_view className);
  // Forgets every registration (tests, shutdown).
  static void Clear();

 private:
  static void Store(std::string_view className, std::type_index type, std::shared_ptr<void> implementation);
  static std::shared_ptr<void> Lookup(std::string_view className, std::type_index type, const char* typeName);
  static void ReportMissing(std::string_view className, std::string_view methodName);
};

}  // namespace engine
