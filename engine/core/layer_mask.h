#pragma once
// 32 physics and render layers; a mask has one bit per layer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  std::int32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::int32_t bits) : value(bits) {}
  constexpr operator std::int32_t() const { return value; }

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(value) >> layer) & 1u) != 0;
  }
  static constexpr LayerMask Everything() { return LayerMask(-1); }
  static constexpr LayerMask FromLayer(int layer) {
    return LayerMask(static_cast<std::int32_t>(1u << static_cast<unsigned>(layer)));
  }

  // Layer names are project settings; unnamed layers answer "" and -1.
  static std::string LayerToName(int layer);
  static int NameToLayer(std::string_view name);
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
