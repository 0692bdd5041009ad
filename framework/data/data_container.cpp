/*
 * Keeps named values in the engine's PlayerPrefs, each under the container's prefix plus the
 * property name. Reads and writes go straight to the store and do not consult the declared names,
 * so Declare is the one place where a clash of types is noticed. Bools are stored as ints.
 */
#include "framework/data/data_container.h"

#include <stdexcept>

#include "engine/platform/player_prefs.h"

namespace Velmora::Data {

DataContainer::DataContainer(std::string key, std::string preferencePrefix)
    : key_(std::move(key)), preferencePrefix_(std::move(preferencePrefix)) {}

void DataContainer::Declare(std::string_view name, std::type_index type) {
  if (name.empty()) {
    throw std::invalid_argument("DataContainer \"" + key_ + "\": a property needs a name");
  }
  // try_emplace leaves an existing entry alone, so declaring a name again with the same type is
  // harmless, and with another type the first declaration stands while the second throws.
  const auto [found, added] = declared_.try_emplace(std::string(name), type);
  if (!added && found->second != type) {
    throw std::invalid_argument("DataContainer \"" + key_ + "\": property \"" + std::string(name) +
                                "\" is already used with another value type; give the new property its own name");
  }
}

// No separator is added: prefix "save." and name "level" give "save.level". Changing the prefix or
// a name makes values already stored unreachable.
std::string DataContainer::PreferenceKey(std::string_view name) const { return preferencePrefix_ + std::string(name); }

bool DataContainer::HasValue(std::string_view name) const { return engine::PlayerPrefs::HasKey(PreferenceKey(name)); }

void DataContainer::DeleteValue(std::string_view name) { engine::PlayerPrefs::DeleteKey(PreferenceKey(name)); }

int DataContainer::ReadInt(std::string_view name, int defaultValue) const {
  return engine::PlayerPrefs::GetInt(PreferenceKey(name), defaultValue);
}

float DataContainer::ReadFloat(std::string_view name, float defaultValue) const {
  return engine::PlayerPrefs::GetFloat(PreferenceKey(name), defaultValue);
}

bool DataContainer::ReadBool(std::string_view name, bool defaultValue) const {
  const std::string key = PreferenceKey(name);
  // Only a value stored as an int is read as a bool; one stored as a float or string gives the
  // default. Any nonzero int is true.
  if (engine::PlayerPrefs::TypeOf(key) != engine::PlayerPrefs::PrefType::Int) return defaultValue;
  return engine::PlayerPrefs::GetInt(key) != 0;
}

std::string DataContainer::ReadString(std::string_view name, std::string_view defaultValue) const {
  return engine::PlayerPrefs::GetString(PreferenceKey(name), defaultValue);
}

void DataContainer::WriteInt(std::string_view name, int value) { engine::PlayerPrefs::SetInt(PreferenceKey(name), value); }

void DataContainer::WriteFloat(std::string_view name, float value) {
  engine::PlayerPrefs::SetFloat(PreferenceKey(name), value);
}

void DataContainer::WriteBool(std::string_view name, bool value) {
  // Has to stay an int, since ReadBool ignores other stored types.
  engine::PlayerPrefs::SetInt(PreferenceKey(name), value ? 1 : 0);
}

void DataContainer::WriteString(std::string_view name, std::string_view value) {
  engine::PlayerPrefs::SetString(PreferenceKey(name), value);
}

}  // namespace Velmora::Data
