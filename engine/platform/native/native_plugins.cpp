/*
 * Keeps a process-wide table from class name to implementation, guarded by one mutex.
 * Implementations are held as shared_ptr<void>, so the type recorded by Store is what lets Lookup
 * refuse a pointer asked for as something else. Code that drops an implementation moves it out
 * under the lock and releases it after unlocking.
 */
#include "engine/platform/native/native_plugins.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "engine/core/debug.h"

namespace engine {
namespace {

struct Registration {
  std::type_index type;
  std::shared_ptr<void> implementation;
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, Registration, std::less<>> byClass;
};

// Falls back to the mangled name when demangling fails. The demangled buffer comes from malloc,
// hence the free, which accepts null.
std::string Readable(const char* mangledName) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : mangledName;
  std::free(demangled);
  return name;
}

// Built on the first call, so code running during static initialization can already register.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void NativePlugins::Store(std::string_view className, std::type_index type, std::shared_ptr<void> implementation) {
  Registry& registry = TheRegistry();
  std::shared_ptr<void> replaced;  // released outside the lock: its destructor may call back in
  {
    std::lock_guard lock(registry.mutex);
    auto it = registry.byClass.find(className);
    if (it == registry.byClass.end()) {
      registry.byClass.emplace(std::string(className), Registration{type, std::move(implementation)});
    } else {
      // Without this move, the assignment below could run the old destructor while the mutex is
      // held.
      replaced = std::move(it->second.implementation);
      it->second = Registration{type, std::move(implementation)};
    }
  }
}

std::shared_ptr<void> NativePlugins::Lookup(std::string_view className, std::type_index type, const char* typeName) {
  Registry& registry = TheRegistry();
  const char* registeredName = nullptr;
  {
    std::lock_guard lock(registry.mutex);
    auto it = registry.byClass.find(className);
    if (it == registry.byClass.end()) return nullptr;
    // The match is exact: something stored as a derived class is not found under its base. The
    // returned copy keeps the implementation alive even if it is unregistered meanwhile.
    if (it->second.type == type) return it->second.implementation;
    // The name has static storage, so the message can be built after unlocking.
    registeredName = it->second.type.name();
  }
  Debug::LogError("NativePlugins: '" + std::string(className) + "' is registered as " + Readable(registeredName) +
                  " but was asked for as " + Readable(typeName) +
                  "; register it with the interface its callers use (NativePlugins::Register<I>)");
  return nullptr;
}

void NativePlugins::ReportMissing(std::string_view className, std::string_view methodName) {
  Debug::LogError("NativePlugins: no implementation of '" + std::string(className) + "' is registered, so '" +
                  std::string(methodName) +
                  "' did nothing; register a desktop implementation in plugins/ (NativePlugins::Register)");
}

bool NativePlugins::IsRegistered(std::string_view className) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.byClass.find(className) != registry.byClass.end();
}

void NativePlugins::Unregister(std::string_view className) {
  Registry& registry = TheRegistry();
  std::shared_ptr<void> removed;
  {
    std::lock_guard lock(registry.mutex);
    auto it = registry.byClass.find(className);
    if (it == registry.byClass.end()) return;
    removed = std::move(it->second.implementation);
    registry.byClass.erase(it);
  }
}

void NativePlugins::Clear() {
  Registry& registry = TheRegistry();
  std::map<std::string, Registration, std::less<>> removed;
  {
    std::lock_guard lock(registry.mutex);
    // Anything the old entries' destructors register lands in the now empty table and stays.
    removed.swap(registry.byClass);
  }
}

}  // namespace engine
