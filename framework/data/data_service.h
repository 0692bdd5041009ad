#pragma once
// The data service over the engine's preference store. Initialising opens the default local
// container (and any container named in the settings); more can be opened at run time. The
// preference store must be open before the service initialises (the application opens it in
// the persistent data folder; it also opens itself there on first use).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/i_service.h"
#include "framework/data/i_data_service.h"

namespace Velmora::Data {

struct DataServiceSettings {
  std::string defaultLocalContainerKey = "local";
  std::vector<std::string> additionalContainers{};
};

class DataService final : public Initialization::IService, public IDataService {
 public:
  explicit DataService(DataServiceSettings settings = {});

  bool IsInitialized() const override { return initialized_; }
  void Initialize() override;
  void Deinitialize() override;

  const std::string& DefaultLocalContainerKey() const override { return settings_.defaultLocalContainerKey; }
  std::shared_ptr<DataContainer> DefaultLocalContainer() const override;
  std::shared_ptr<DataContainer> GetContainer(std::string_view key) const override;
  bool IsContainerInitialized(std::string_view key) const override;
  engine::Event<const std::string&>& ContainerInitialized() override { return containerInitialized_; }
  engine::Task<bool> SaveContainer(std::string_view key) override;

  // Opens (once) and initialises a container; throws std::invalid_argument for an empty key.
  // Before the service has initialised, the container opens with it.
  std::shared_ptr<DataContainer> OpenContainer(std::string_view key);

 private:
  std::shared_ptr<DataContainer> Open(std::string_view key);

  DataServiceSettings settings_;
  bool initialized_ = false;
  std::map<std::string, std::shared_ptr<DataContainer>, std::less<>> containers_;
  engine::Event<const std::string&> containerInitialized_;
};

}  // namespace Velmora::Data
