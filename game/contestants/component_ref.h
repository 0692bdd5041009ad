#pragma once
// A weak handle to a component whose type is only declared where the handle is declared.
// engine::Ref<T> checks at its declaration that T is an engine object, which needs T
// complete; the round-specific function components live with their rounds and include the
// participant, so the participant can only name them. The conversions are templates and run
// (with T complete) where a round uses the handle.
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace marudo {

template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(std::nullptr_t) {}
  template <class U = T>
  ComponentRef(U* component) : ref_(static_cast<engine::Component*>(component)) {}

  template <class U = T>
  U* get() const {
    return static_cast<U*>(ref_.get());
  }
  template <class U = T>
  U* operator->() const {
    return static_cast<U*>(&*ref_);
  }
  explicit operator bool() const { return static_cast<bool>(ref_); }
  engine::ObjectId id() const { return ref_.id(); }
  // The component as an engine object, for code that does not know T.
  engine::Component* component() const { return ref_.get(); }
  void reset() { ref_.reset(); }

  friend bool operator==(const ComponentRef& a, std::nullptr_t) { return !a; }

 private:
  engine::Ref<engine::Component> ref_;
};

}  // namespace marudo
