#pragma once
// Weak handle to an engine object. Reads as null once the object is destroyed; use it for
// every reference that outlives the current call (fields, captures, routine locals across a
// co_await). Dereferencing a null Ref throws MissingReferenceError, which a routine or frame
// callback reports as an error and survives, as the original engine does.
#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

class MissingReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class Ref {
  static_assert(std::is_base_of_v<Object, T> || std::is_same_v<Object, T>, "Ref<T> needs T derived from engine::Object");

 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : id_(object != nullptr && object->IsAlive() ? object->id() : ObjectId{}) {}
  Ref(const T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  T* get() const {
    Object* object = ObjectRegistry::Find(id_);
    return object != nullptr ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  // Equality follows the original engine: two dead handles, or a dead one and null, are equal.
  friend bool operator==(const Ref& a, const Ref& b) {
    if (!a && !b) return true;
    return a.id_ == b.id_;
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T& Checked() const {
    T* object = get();
    if (object == nullptr) {
      throw MissingReferenceError("engine: the object behind this Ref has been destroyed or was never set; check the Ref before use");
    }
    return *object;
  }

  ObjectId id_;
};

// Down-cast across the hierarchy; null when the target is not a U (or is gone).
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.get()));
}

}  // namespace engine
