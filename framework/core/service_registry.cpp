/*
 * Starts registered services one at a time in dependency order and stops them in reverse.
 * Initialize computes the order and Advance walks it, calling Start for each service; Complete
 * records the outcome. An asynchronous service pauses the walk until its callback calls Advance
 * again. The walk ends in Finish, or early when a service marked as critical fails. Deinitialize
 * raises a generation number so that callbacks from an earlier run are ignored.
 */
#include "framework/core/service_registry.h"

#include <algorithm>
#include <exception>

#include "framework/core/log.h"

namespace Velmora::Initialization {
namespace {

// Call only inside a catch handler: the bare throw rethrows the exception being handled, and
// terminates the program when there is none.
std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& error) {
    return TypeName(typeid(error)) + ": " + error.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

}  // namespace

// self_ is a shared box holding this. Callbacks keep a weak reference to it, which expires with
// the registry.
ServiceRegistry::ServiceRegistry() : self_(std::make_shared<ServiceRegistry*>(this)) {}

ServiceRegistry::~ServiceRegistry() = default;

void ServiceRegistry::Add(Registration registration) {
  // Every identity is checked before anything is stored, so a refused registration leaves the
  // registry as it was.
  for (const auto& [type, pointer] : registration.identities) {
    if (const Registration* existing = Provider(type)) {
      throw ServiceOrderError("[Core] Cannot register '" + registration.name + "' as '" +
                              TypeName(type) + "': '" + existing->name +
                              "' is already registered as that type.");
    }
  }
  // Held by unique_ptr so a Registration keeps its address as the vector grows; order_ and pending
  // callbacks point to it.
  services_.push_back(std::make_unique<Registration>(std::move(registration)));
}

const ServiceRegistry::Registration* ServiceRegistry::Provider(std::type_index type) const {
  for (const auto& service : services_) {
    for (const auto& identity : service->identities) {
      if (identity.first == type) return service.get();
    }
  }
  return nullptr;
}

// Returns the pointer stored for exactly this type, since one object can have different addresses
// for its different bases. Null when the type is not registered.
void* ServiceRegistry::Find(std::type_index type) const {
  for (const auto& service : services_) {
    for (const auto& [identity, pointer] : service->identities) {
      if (identity == type) return pointer;
    }
  }
  return nullptr;
}

// An unregistered type also reads as NotStarted, so this cannot tell the two apart.
ServiceRegistry::ServiceState ServiceRegistry::StateOf(std::type_index type) const {
  const Registration* service = Provider(type);
  return service != nullptr ? service->state : ServiceState::NotStarted;
}

std::vector<ServiceRegistry::Registration*> ServiceRegistry::ComputeOrder() const {
  const std::size_t count = services_.size();
  auto indexOf = [&](const Registration* service) {
    for (std::size_t i = 0; i < count; ++i) {
      if (services_[i].get() == service) return i;
    }
    return count;
  };
  // dependencies[i]: indices of the services i starts after.
  std::vector<std::vector<std::size_t>> dependencies(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Registration& service = *services_[i];
    for (const auto& type : service.required) {
      const Registration* provider = Provider(type);
      // A missing required service stops the whole ordering, whereas a missing initializeAfter
      // type below is simply passed over.
      if (provider == nullptr) {
        throw ServiceOrderError("[Core] Service '" + service.name + "' requires '" +
                                TypeName(type) +
                                "', which is not registered. Register a service of that type or "
                                "remove it from RequiredServices.");
      }
      dependencies[i].push_back(indexOf(provider));
    }
    for (const auto& type : service.initializeAfter) {
      if (const Registration* provider = Provider(type)) dependencies[i].push_back(indexOf(provider));
    }
  }

  std::vector<Registration*> order;
  std::vector<bool> placed(count, false);
  // Each round places one service. If A, B, C are registered in that order and A starts after C,
  // the rounds place B, then C, then A.
  while (order.size() < count) {
    bool progressed = false;
    for (std::size_t i = 0; i < count; ++i) {
      if (placed[i]) continue;
      const bool ready = std::all_of(dependencies[i].begin(), dependencies[i].end(),
                                     [&](std::size_t d) { return placed[d]; });
      if (!ready) continue;
      placed[i] = true;
      order.push_back(services_[i].get());
      progressed = true;
      break;  // restart from the first: the earliest registered ready service goes next
    }
    if (progressed) continue;

    // Every unplaced service waits for another unplaced one: walk the waits to a repeat.
    std::size_t current = 0;
    while (placed[current]) ++current;
    // A round without progress means each unplaced service has an unplaced dependency, so the walk
    // always finds a next step and must come back to a service already in path.
    std::vector<std::size_t> path;
    while (std::find(path.begin(), path.end(), current) == path.end()) {
      path.push_back(current);
      for (std::size_t d : dependencies[current]) {
        if (!placed[d]) {
          current = d;
          break;
        }
      }
    }
    std::string cycle;
    // Only the part from the repeated service onwards is the cycle. If A waits for B, B for C and
    // C for B, path is A, B, C and the text reads 'B' -> 'C' -> 'B'.
    for (auto it = std::find(path.begin(), path.end(), current); it != path.end(); ++it) {
      cycle += "'" + services_[*it]->name + "' -> ";
    }
    cycle += "'" + services_[current]->name + "'";
    throw ServiceOrderError("[Core] The services' ordering declarations form a cycle: " + cycle +
                            " (each starts after the next). Remove one of these "
                            "InitializeAfterServices or RequiredServices entries.");
  }
  return order;
}

std::vector<std::string> ServiceRegistry::InitializationOrder() const {
  std::vector<std::string> names;
  for (const Registration* service : ComputeOrder()) names.push_back(service->name);
  return names;
}

void ServiceRegistry::Initialize() {
  if (state_ == State::Initializing || state_ == State::Initialized) {
    VLOG_WARNING("[Core] Initialize was called again while the services are already started; "
                 "ignored. Call Deinitialize first to restart them.");
    return;
  }
  // Computed before any state changes, so an ordering error leaves the registry in its previous
  // state.
  order_ = ComputeOrder();
  // After a failed start the services that did start are still running: a retry starts only
  // the others, so nothing is initialised twice without a Deinitialize between.
  for (Registration* service : order_) {
    if (service->state != ServiceState::Initialized) service->state = ServiceState::NotStarted;
  }
  next_ = 0;
  waiting_ = false;
  state_ = State::Initializing;
  WillInitialize.Invoke();
  Advance();
}

void ServiceRegistry::Advance() {
  // A callback that arrives while the loop is running, for example from inside InitializeAsync,
  // returns here and lets the outer loop carry on. Otherwise each such service would nest another
  // walk.
  if (advancing_) return;
  advancing_ = true;
  while (state_ == State::Initializing && !waiting_) {
    if (next_ == order_.size()) {
      Finish();
      break;
    }
    // next_ moves on before the start, so a resumed walk begins with the following service.
    Registration& service = *order_[next_++];
    if (service.state == ServiceState::Initialized) continue;
    Start(service);
  }
  advancing_ = false;
}

void ServiceRegistry::Start(Registration& service) {
  // The order only guarantees that required services were tried earlier, not that they succeeded.
  // A failure therefore passes on to every service that requires the failed one.
  for (const auto& type : service.required) {
    const Registration* provider = Provider(type);
    if (provider == nullptr || provider->state != ServiceState::Initialized) {
      Complete(service, false,
               "its required service '" + (provider ? provider->name : TypeName(type)) +
                   "' is not initialized");
      return;
    }
  }
  service.state = ServiceState::Initializing;
  if (service.async == nullptr) {
    try {
      service.service->Initialize();
    } catch (...) {
      Complete(service, false, "Initialize threw " + CurrentExceptionText());
      return;
    }
    // Returning normally is not enough: the service itself must report that it is initialised.
    const bool success = service.service->IsInitialized();
    Complete(service, success, success ? "" : "IsInitialized() is false after Initialize");
    return;
  }

  // Set before the call because the callback may run inside it and clear the flag; setting it
  // afterwards would stall the walk.
  waiting_ = true;
  const std::weak_ptr<ServiceRegistry*> weakSelf = self_;
  const std::uint64_t generation = generation_;
  auto called = std::make_shared<bool>(false);
  Registration* target = &service;
  try {
    service.async->InitializeAsync([weakSelf, generation, called, target](bool success) {
      const auto self = weakSelf.lock();
      // The shared flag makes only the first report count, and also tells the catch block below
      // whether the outcome is already recorded.
      if (!self || *called) return;
      *called = true;
      ServiceRegistry& registry = **self;
      // The generation is compared first, because target may already be destroyed once
      // Deinitialize and ShutDown have run.
      if (registry.generation_ != generation || target->state != ServiceState::Initializing) {
        return;
      }
      registry.waiting_ = false;
      registry.Complete(*target, success, success ? "" : "it reported failure");
      registry.Advance();
    });
  } catch (...) {
    if (!*called) {
      *called = true;
      waiting_ = false;
      Complete(service, false, "InitializeAsync threw " + CurrentExceptionText());
    }
  }
}

// Records the result and decides whether the walk goes on. A critical failure sets state_ to
// Failed, which ends the loop in Advance; any other failure leaves state_ alone, so the run can
// still finish as Initialized.
void ServiceRegistry::Complete(Registration& service, bool success, const std::string& reason) {
  service.state = success ? ServiceState::Initialized : ServiceState::Failed;
  if (success) return;
  if (service.failCoreOnFailure) {
    VLOG_ERROR_FORMAT("[Core] Service '{0}' failed to initialize ({1}); it is marked to fail the "
                     "framework's initialization, so no further services start.",
                     service.name, reason);
    state_ = State::Failed;
    InitializationFailed.Invoke();
    return;
  }
  VLOG_ERROR_FORMAT("[Core] Service '{0}' failed to initialize ({1}); the other services go on "
                   "without it.",
                   service.name, reason);
}

void ServiceRegistry::Finish() {
  state_ = State::Initialized;
  InitializationSucceeded.Invoke();
}

// Also works after a failed start, stopping the services that did come up. Reverse order means a
// service stops before the ones it was started after.
void ServiceRegistry::Deinitialize() {
  if (state_ == State::NotInitialized) return;
  WillDeinitialize.Invoke();
  ++generation_;
  waiting_ = false;
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    Registration& service = **it;
    // A service still waiting for its callback counts as started and is deinitialised too; failed
    // ones are not.
    const bool started = service.state == ServiceState::Initialized ||
                         service.state == ServiceState::Initializing;
    service.state = ServiceState::NotStarted;
    if (!started) continue;
    try {
      // An exception is logged and the loop continues, so one service cannot keep the rest from
      // stopping.
      service.service->Deinitialize();
    } catch (...) {
      VLOG_ERROR_FORMAT("[Core] Service '{0}' threw while deinitializing: {1}", service.name,
                       CurrentExceptionText());
    }
  }
  order_.clear();
  next_ = 0;
  state_ = State::NotInitialized;
  Deinitialized.Invoke();
}

// All services are stopped before the first is destroyed, then released from the last registered
// to the first.
void ServiceRegistry::ShutDown() {
  Deinitialize();
  while (!services_.empty()) services_.pop_back();
}

}  // namespace Velmora::Initialization
