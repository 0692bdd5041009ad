#pragma once
// Creates, orders, starts and stops services. Core is the process's registry; tests make
// their own. Services start one at a time in an order that honours every service's
// InitializeAfterServices and RequiredServices (see service_list.h) and is otherwise the
// registration order. Main thread only; no engine loop is needed (an asynchronous service's
// completion simply resumes the start-up whenever it comes).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "framework/core/i_async_service.h"
#include "framework/core/i_service.h"
#include "framework/core/service_attributes.h"
#include "framework/core/service_list.h"
#include "framework/core/type_name.h"

namespace Velmora::Initialization {

// A cycle among the ordering declarations, a required service nobody registered, or a type
// registered twice. The message names the services involved.
class ServiceOrderError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ServiceRegistry {
 public:
  enum class State { NotInitialized, Initializing, Initialized, Failed };
  enum class ServiceState { NotStarted, Initializing, Initialized, Failed };

  ServiceRegistry();
  ~ServiceRegistry();
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;

  // Creates the service now; GetService finds it by TImpl and by each of TInterfaces.
  template <class TImpl, class... TInterfaces, class... Args>
  TImpl& RegisterService(Args&&... args) {
    return RegisterInstance<TImpl, TInterfaces...>(
        std::make_unique<TImpl>(std::forward<Args>(args)...));
  }

  template <class TImpl, class... TInterfaces>
  TImpl& RegisterInstance(std::unique_ptr<TImpl> service) {
    static_assert(std::is_base_of_v<IService, TImpl>, "a service derives from IService");
    static_assert((std::is_base_of_v<TInterfaces, TImpl> && ...),
                  "a service is registered only under types it derives from");
    TImpl& result = *service;
    Registration registration;
    registration.name = TypeName(typeid(TImpl));
    registration.identities.emplace_back(typeid(TImpl), static_cast<void*>(&result));
    (registration.identities.emplace_back(
         typeid(TInterfaces), static_cast<void*>(static_cast<TInterfaces*>(&result))),
     ...);
    registration.initializeAfter = InitializeAfterServicesOf<TImpl>();
    registration.required = RequiredServicesOf<TImpl>();
    registration.failCoreOnFailure =
        ServiceInitializationConfigurationFor<TImpl>.FailCoreInitializationOnServiceInitializationFail;
    if constexpr (std::is_base_of_v<IAsyncService, TImpl>) {
      registration.async = &result;
    }
    registration.service = std::move(service);
    Add(std::move(registration));
    return result;
  }

  // The registered instance, or null.
  template <class T>
  T* GetService() const {
    return static_cast<T*>(Find(typeid(T)));
  }

  // Starts the services (throws ServiceOrderError before starting any when the declarations
  // cannot be satisfied). Ignored while initialising or initialised. After a failed start it
  // retries: services that started then keep running and are not initialised again.
  void Initialize();
  // Stops every started service, last started first; a registry can be initialised again.
  void Deinitialize();
  // Deinitialises and destroys every service; the registry is empty afterwards.
  void ShutDown();

  State state() const { return state_; }
  ServiceState StateOf(std::type_index type) const;
  // Names of the services in start order; throws ServiceOrderError like Initialize.
  std::vector<std::string> InitializationOrder() const;

  engine::Event<> WillInitialize;
  engine::Event<> InitializationSucceeded;
  engine::Event<> InitializationFailed;
  engine::Event<> WillDeinitialize;
  engine::Event<> Deinitialized;

 private:
  struct Registration {
    std::string name;
    std::vector<std::pair<std::type_index, void*>> identities;
    std::vector<std::type_index> initializeAfter;
    std::vector<std::type_index> required;
    bool failCoreOnFailure = false;
    IAsyncService* async = nullptr;
    std::unique_ptr<IService> service;
    ServiceState state = ServiceState::NotStarted;
  };

  void Add(Registration registration);
  void* Find(std::type_index type) const;
  const Registration* Provider(std::type_index type) const;
  std::vector<Registration*> ComputeOrder() const;
  void Advance();
  void Start(Registration& service);
  void Complete(Registration& service, bool success, const std::string& reason);
  void Finish();

  std::vector<std::unique_ptr<Registration>> services_;
  std::vector<Registration*> order_;
  std::size_t next_ = 0;
  bool waiting_ = false;
  bool advancing_ = false;
  State state_ = State::NotInitialized;
  // Bumped by Deinitialize so that a late completion of an earlier start-up is ignored.
  std::uint64_t generation_ = 0;
  // Completion callbacks hold a weak reference: they may outlive the registry.
  std::shared_ptr<ServiceRegistry*> self_;
};

}  // namespace Velmora::Initialization
