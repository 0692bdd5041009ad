#pragma once
// A typed property of a data container, by name. The handle is a cheap value: it reads and
// writes through its container while the container lives; after the data service is gone it
// reads its default and ignores writes.
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Velmora::Data {

class DataContainer;

template <class T>
concept DataValue =
    std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, bool> || std::same_as<T, std::string>;

template <DataValue T>
class DataProperty {
 public:
  DataProperty() = default;

  const std::string& Name() const { return name_; }
  const T& DefaultValue() const { return defaultValue_; }
  bool IsValid() const { return !container_.expired(); }

  T Value() const;
  void SetValue(const T& value) const;
  // False while the property reads its default because nothing was ever written.
  bool HasStoredValue() const;

 private:
  friend class DataContainer;
  DataProperty(std::weak_ptr<DataContainer> container, std::string name, T defaultValue)
      : container_(std::move(container)), name_(std::move(name)), defaultValue_(std::move(defaultValue)) {}

  std::weak_ptr<DataContainer> container_;
  std::string name_;
  T defaultValue_{};
};

}  // namespace Velmora::Data
