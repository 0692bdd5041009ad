#pragma once
// A named group of typed properties, stored through the engine's preference store. The
// default local container keeps each property under its own name ("localeLang"), so values
// written by older builds straight into the preferences are found again; any other container
// prefixes its key ("<key>/<name>"). Values are written through at once (the preference store
// commits every write), so saving has nothing left to flush.
//
// A property name holds one type: asking for the same name with another type is a caller
// fault and throws. Main thread only, like the preference store.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/data/data_property.h"

namespace Velmora::Data {

class DataContainer : public std::enable_shared_from_this<DataContainer> {
 public:
  // `preferencePrefix` is prepended to every property name to make its preference key.
  DataContainer(std::string key, std::string preferencePrefix);

  const std::string& Key() const { return key_; }
  bool IsInitialized() const { return initialized_; }
  void MarkInitialized() { initialized_ = true; }

  // A handle on the property; `defaultValue` is what it reads while nothing is stored.
  // Throws std::invalid_argument for an empty name or a name already used with another type.
  template <DataValue T>
  DataProperty<T> GetProperty(std::string_view name, T defaultValue) {
    Declare(name, typeid(T));
    return DataProperty<T>(weak_from_this(), std::string(name), std::move(defaultValue));
  }

  bool HasValue(std::string_view name) const;
  void DeleteValue(std::string_view name);
  std::string PreferenceKey(std::string_view name) const;

  // What the property handles call; a missing or differently typed stored value reads as
  // the default.
  int ReadInt(std::string_view name, int defaultValue) const;
  float ReadFloat(std::string_view name, float defaultValue) const;
  bool ReadBool(std::string_view name, bool defaultValue) const;
  std::string ReadString(std::string_view name, std::string_view defaultValue) const;
  void WriteInt(std::string_view name, int value);
  void WriteFloat(std::string_view name, float value);
  void WriteBool(std::string_view name, bool value);
  void WriteString(std::string_view name, std::string_view value);

 private:
  void Declare(std::string_view name, std::type_index type);

  std::string key_;
  std::string preferencePrefix_;
  bool initialized_ = false;
  std::map<std::string, std::type_index, std::less<>> declared_;
};

template <DataValue T>
T DataProperty<T>::Value() const {
  const std::shared_ptr<DataContainer> container = container_.lock();
  if (!container) return defaultValue_;
  if constexpr (std::is_same_v<T, int>) {
    return container->ReadInt(name_, defaultValue_);
  } else if constexpr (std::is_same_v<T, float>) {
    return container->ReadFloat(name_, defaultValue_);
  } else if constexpr (std::is_same_v<T, bool>) {
    return container->ReadBool(name_, defaultValue_);
  } else {
    return container->ReadString(name_, defaultValue_);
  }
}

template <DataValue T>
void DataProperty<T>::SetValue(const T& value) const {
  const std::shared_ptr<DataContainer> container = container_.lock();
  if (!container) return;
  if constexpr (std::is_same_v<T, int>) {
    container->WriteInt(name_, value);
  } else if constexpr (std::is_same_v<T, float>) {
    container->WriteFloat(name_, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    container->WriteBool(name_, value);
  } else {
    container->WriteString(name_, value);
  }
}

template <DataValue T>
bool DataProperty<T>::HasStoredValue() const {
  const std::shared_ptr<DataContainer> container = container_.lock();
  return container && container->HasValue(name_);
}

}  // namespace Velmora::Data
