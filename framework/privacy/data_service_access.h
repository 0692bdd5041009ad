#pragma once
// What DataServiceConsentStatusData needs of the framework's data service, and where it finds
// it: the data service registered with Core (wrapped in this interface), or null while none is
// registered, in which case the data-service store reports the data module as missing. A test
// may connect a finder of its own instead.
//
// Main thread only, like the data service.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/task.h"

namespace Velmora::Privacy {

class IConsentDataService {
 public:
  virtual ~IConsentDataService() = default;

  // Empty when the data service has no default local container configured.
  virtual std::string DefaultLocalContainerKey() const = 0;
  virtual bool IsContainerInitialized(const std::string& containerKey) const = 0;
  // Raised with a container's key once it has been loaded.
  virtual engine::Event<std::string>& ContainerInitialized() = 0;

  // None when the container has no such property.
  virtual std::optional<int> GetInt(const std::string& containerKey, const std::string& propertyName) = 0;
  virtual void SetInt(const std::string& containerKey, const std::string& propertyName, int value) = 0;
  // Completes with the data service's success flag.
  virtual engine::Task<bool> Save(const std::string& containerKey) = 0;
};

class DataServiceAccess {
 public:
  using Finder = std::function<IConsentDataService*()>;

  // An empty finder goes back to the registered data service.
  static void Connect(Finder finder);
  // The data service, or null when it is not installed or not registered.
  static IConsentDataService* Find();
};

}  // namespace Velmora::Privacy
