#pragma once
// Creates implementations of an interface by a configured name (consent views, status stores,
// logger outputs, ...). Implementations register themselves with a static TypeRegistration in
// their own .cpp; the build links every layer as a whole archive, so none is dropped.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class Base>
class TypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>()>;

  static TypeRegistry& Global() {
    static TypeRegistry registry;
    return registry;
  }

  // A second registration under the same name replaces the first (a test double, say).
  void Register(std::string name, Factory factory) {
    for (auto& entry : entries_) {
      if (entry.first == name) {
        entry.second = std::move(factory);
        return;
      }
    }
    entries_.emplace_back(std::move(name), std::move(factory));
  }

  void Unregister(const std::string& name) {
    std::erase_if(entries_, [&](const auto& entry) { return entry.first == name; });
  }

  bool Contains(const std::string& name) const { return Find(name) != nullptr; }

  // Unknown names answer null; the caller decides whether that is an error.
  std::unique_ptr<Base> Create(const std::string& name) const {
    const Factory* factory = Find(name);
    return factory != nullptr ? (*factory)() : nullptr;
  }

  // In registration order, each name once.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_) names.push_back(entry.first);
    return names;
  }

 private:
  const Factory* Find(const std::string& name) const {
    for (const auto& entry : entries_) {
      if (entry.first == name) return &entry.second;
    }
    return nullptr;
  }

  std::vector<std::pair<std::string, Factory>> entries_;
};

template <class Base, class Impl>
struct TypeRegistration {
  explicit TypeRegistration(std::string name) {
    TypeRegistry<Base>::Global().Register(std::move(name), [] { return std::make_unique<Impl>(); });
  }
};

}  // namespace engine
