#pragma once
// ComponentAs<T>(component): the component as a T, or null — what dynamic_cast gives, without
// its cost on the way. Lookups ask every component of an object "are you a T?", and most say
// no; a failing dynamic_cast walks the type's bases comparing type names as strings. Whether
// an exact type is a T never changes, so each T remembers its verdict per exact type (by the
// type_info's address: a type seen under two addresses just takes two entries) and only a new
// pair of types pays for the cast. Verdicts are per thread, so lookups from workers stay safe.
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <type_traits>

#include "engine/core/component.h"

namespace engine {

namespace detail {

// An open-addressed table of exact types; full, it stops remembering and every further new
// type is decided by the cast itself.
class TypeVerdicts {
 public:
  enum class Verdict : std::uint8_t { Unknown, Is, IsNot };

  Verdict Find(const std::type_info* type) const {
    for (std::size_t probe = 0, slot = SlotOf(type); probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
      if (types_[slot] == type) return verdicts_[slot];
      if (types_[slot] == nullptr) return Verdict::Unknown;
    }
    return Verdict::Unknown;
  }
  void Remember(const std::type_info* type, Verdict verdict) {
    for (std::size_t probe = 0, slot = SlotOf(type); probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
      if (types_[slot] == nullptr) {
        types_[slot] = type;
        verdicts_[slot] = verdict;
        return;
      }
    }
  }

 private:
  static constexpr std::size_t kSlots = 128;
  static std::size_t SlotOf(const std::type_info* type) {
    return (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  }
  std::array<const std::type_info*, kSlots> types_{};
  std::array<Verdict, kSlots> verdicts_{};
};

template <class T>
T* CastComponent(Component* component) {
  // A component type reaches T by a plain base-to-derived step; anything else (an interface
  // beside Component) needs the cast's cross-step.
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(component);
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace detail

template <class T>
T* ComponentAs(Component* component) {
  if (component == nullptr) return nullptr;
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return component;
  } else {
    thread_local detail::TypeVerdicts verdicts;
    const std::type_info* exact = &typeid(*component);
    switch (verdicts.Find(exact)) {
      case detail::TypeVerdicts::Verdict::Is: return detail::CastComponent<T>(component);
      case detail::TypeVerdicts::Verdict::IsNot: return nullptr;
      case detail::TypeVerdicts::Verdict::Unknown: break;
    }
    T* typed = dynamic_cast<T*>(component);
    verdicts.Remember(exact, typed != nullptr ? detail::TypeVerdicts::Verdict::Is : detail::TypeVerdicts::Verdict::IsNot);
    return typed;
  }
}

}  // namespace engine
