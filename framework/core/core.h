#pragma once
// The framework's one service registry. The application's start-up registers the services
// and calls Initialize before its first game scene; ShutDown runs when it quits. See
// ServiceRegistry for the ordering and failure rules. Main thread only.
#include <utility>

#include "engine/core/event.h"
#include "framework/core/service_registry.h"

namespace Velmora {

class Core {
 public:
  template <class TImpl, class... TInterfaces, class... Args>
  static TImpl& RegisterService(Args&&... args) {
    return Registry().RegisterService<TImpl, TInterfaces...>(std::forward<Args>(args)...);
  }

  template <class T>
  static T* GetService() {
    return Registry().GetService<T>();
  }

  static void Initialize() { Registry().Initialize(); }
  static void Deinitialize() { Registry().Deinitialize(); }
  static void ShutDown() { Registry().ShutDown(); }

  static bool IsInitialized() {
    return Registry().state() == Initialization::ServiceRegistry::State::Initialized;
  }

  static engine::Event<>& WillInitialize() { return Registry().WillInitialize; }
  static engine::Event<>& InitializationSucceeded() { return Registry().InitializationSucceeded; }
  static engine::Event<>& InitializationFailed() { return Registry().InitializationFailed; }
  static engine::Event<>& WillDeinitialize() { return Registry().WillDeinitialize; }
  static engine::Event<>& Deinitialized() { return Registry().Deinitialized; }

  static Initialization::ServiceRegistry& Registry();
};

}  // namespace Velmora
