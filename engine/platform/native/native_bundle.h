#pragma once
// The analytics parameter bundle handed to native plug-ins ("android.os.Bundle"). Keys keep
// the order they were first put in, so a desktop plug-in writes parameters in the order the
// caller built them; putting a key again replaces its value in place. The put/get names are
// the Java class's, because plug-in code on both sides of the bridge reads them that way.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class NativeBundle {
 public:
  static constexpr std::string_view kClassName = "android.os.Bundle";

  // Alternatives in the order of the Java put methods; int and long stay distinct because the
  // receiving side tells them apart.
  using Value = std::variant<std::string, bool, std::int32_t, std::int64_t, float, double>;

  struct Entry {
    std::string key;
    Value value;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  void putString(std::string key, std::string value) { Put(std::move(key), Value(std::move(value))); }
  void putBoolean(std::string key, bool value) { Put(std::move(key), Value(value)); }
  void putInt(std::string key, std::int32_t value) { Put(std::move(key), Value(value)); }
  void putLong(std::string key, std::int64_t value) { Put(std::move(key), Value(value)); }
  void putFloat(std::string key, float value) { Put(std::move(key), Value(value)); }
  void putDouble(std::string key, double value) { Put(std::move(key), Value(value)); }

  bool containsKey(std::string_view key) const { return Find(key) != nullptr; }
  // Null when the key is absent.
  const Value* get(std::string_view key) const {
    const Entry* entry = Find(key);
    return entry != nullptr ? &entry->value : nullptr;
  }
  std::size_t size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }

  friend bool operator==(const NativeBundle&, const NativeBundle&) = default;

 private:
  void Put(std::string key, Value value) {
    for (Entry& entry : entries_) {
      if (entry.key == key) {
        entry.value = std::move(value);
        return;
      }
    }
    entries_.push_back(Entry{std::move(key), std::move(value)});
  }
  const Entry* Find(std::string_view key) const {
    for (const Entry& entry : entries_) {
      if (entry.key == key) return &entry;
    }
    return nullptr;
  }

  std::vector<Entry> entries_;
};

}  // namespace engine
