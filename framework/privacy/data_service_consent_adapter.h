#pragma once
// The framework's data service as the data-service consent store sees it: consent statuses
// are int properties of a container. DataServiceAccess wraps the data service registered with
// Core in one of these unless a finder of its own was connected.
//
// Lifetime: the adapter refers to the service it wraps; DataServiceAccess makes a new adapter
// whenever the registered service changes and never uses one whose service has gone.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "framework/data/i_data_service.h"
#include "framework/privacy/data_service_access.h"

namespace Velmora::Privacy {

class DataServiceConsentAdapter final : public IConsentDataService {
 public:
  explicit DataServiceConsentAdapter(Data::IDataService& service);

  std::string DefaultLocalContainerKey() const override;
  bool IsContainerInitialized(const std::string& containerKey) const override;
  engine::Event<std::string>& ContainerInitialized() override { return *containerInitialized_; }
  std::optional<int> GetInt(const std::string& containerKey, const std::string& propertyName) override;
  void SetInt(const std::string& containerKey, const std::string& propertyName, int value) override;
  engine::Task<bool> Save(const std::string& containerKey) override;

 private:
  Data::IDataService& service_;
  // Shared with the handler on the service's own event, which is never removed: the service
  // may be destroyed before the adapter, and the handler must not outlive what it raises.
  std::shared_ptr<engine::Event<std::string>> containerInitialized_ = std::make_shared<engine::Event<std::string>>();
};

}  // namespace Velmora::Privacy
