#pragma once
// The framework's data service as other services see it: typed properties in named
// containers, one of which is the default local container. Reached through
// Core::GetService<IDataService>().
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "framework/data/data_container.h"

namespace Velmora::Data {

class IDataService {
 public:
  virtual ~IDataService() = default;

  // Empty when the service was set up without one.
  virtual const std::string& DefaultLocalContainerKey() const = 0;
  // Null until the service has initialised, or when no default key is set.
  virtual std::shared_ptr<DataContainer> DefaultLocalContainer() const = 0;
  // Null for a key the service has no container for.
  virtual std::shared_ptr<DataContainer> GetContainer(std::string_view key) const = 0;
  virtual bool IsContainerInitialized(std::string_view key) const = 0;
  // Raised with the container's key once it is ready for reading and writing.
  virtual engine::Event<const std::string&>& ContainerInitialized() = 0;
  // Completes with true once the container's values are durable; false for an unknown key.
  virtual engine::Task<bool> SaveContainer(std::string_view key) = 0;
};

}  // namespace Velmora::Data
