/*
 * Keeps property containers in a map by key and announces each one when it becomes ready.
 * Initialize opens the configured containers, then marks and announces everything in the map,
 * including containers opened before it ran. From then on OpenContainer does the marking and
 * announcing for new keys itself. Deinitialize drops the map, so property handles fall back to
 * their defaults unless someone else still holds the container.
 */
#include "framework/data/data_service.h"

#include <stdexcept>

#include "engine/platform/player_prefs.h"
#include "framework/core/log.h"

namespace Velmora::Data {

DataService::DataService(DataServiceSettings settings) : settings_(std::move(settings)) {}

void DataService::Initialize() {
  if (initialized_) return;
  if (!settings_.defaultLocalContainerKey.empty()) Open(settings_.defaultLocalContainerKey);
  for (const std::string& key : settings_.additionalContainers) {
    if (!key.empty()) Open(key);
  }
  // Set before the handlers run: a container opened by a handler is not in the copied list, so
  // OpenContainer has to announce it.
  initialized_ = true;
  // Copy the list: a handler may open another container.
  std::vector<std::shared_ptr<DataContainer>> opened;
  for (const auto& [key, container] : containers_) opened.push_back(container);
  for (const auto& container : opened) {
    container->MarkInitialized();
    containerInitialized_.Invoke(container->Key());
  }
}

void DataService::Deinitialize() {
  containers_.clear();
  initialized_ = false;
}

std::shared_ptr<DataContainer> DataService::DefaultLocalContainer() const {
  if (!initialized_ || settings_.defaultLocalContainerKey.empty()) return nullptr;
  return GetContainer(settings_.defaultLocalContainerKey);
}

std::shared_ptr<DataContainer> DataService::GetContainer(std::string_view key) const {
  const auto found = containers_.find(key);
  return found != containers_.end() ? found->second : nullptr;
}

bool DataService::IsContainerInitialized(std::string_view key) const {
  const std::shared_ptr<DataContainer> container = GetContainer(key);
  return container && container->IsInitialized();
}

std::shared_ptr<DataContainer> DataService::Open(std::string_view key) {
  // A key listed twice in the settings, or the default key repeated there, gets the container that
  // already exists.
  if (auto existing = GetContainer(key)) return existing;
  // The default local container's properties are preference keys of their own.
  const bool isDefault = key == settings_.defaultLocalContainerKey;
  auto container = std::make_shared<DataContainer>(std::string(key), isDefault ? std::string() : std::string(key) + "/");
  containers_.emplace(std::string(key), container);
  return container;
}

std::shared_ptr<DataContainer> DataService::OpenContainer(std::string_view key) {
  if (key.empty()) {
    throw std::invalid_argument("DataService::OpenContainer: a container needs a key");
  }
  // Looked up before Open, which makes the key exist either way. Reopening a container therefore
  // raises no second event.
  const bool existed = GetContainer(key) != nullptr;
  std::shared_ptr<DataContainer> container = Open(key);
  if (initialized_ && !existed) {
    container->MarkInitialized();
    containerInitialized_.Invoke(container->Key());
  }
  return container;
}

engine::Task<bool> DataService::SaveContainer(std::string_view key) {
  if (!GetContainer(key)) {
    VLOG_WARNING_FORMAT("[Data] No container \"{0}\" to save; open it with DataService::OpenContainer first.", key);
    return engine::Task<bool>::FromResult(false);
  }
  // The save takes no key; the key only decides between the two results.
  engine::PlayerPrefs::Save();
  return engine::Task<bool>::FromResult(true);
}

}  // namespace Velmora::Data
