/*
 * Translates between layer names, indexes and bit masks through one process-wide table, so a
 * rename shows in every later lookup.
 */
#include "engine/core/layer_mask.h"

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
  // The original engine's built-in layers; the rest are named by the game's content.
  static std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  return names;
}

}  // namespace

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i) {
    if (Names()[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t bits = 0;
  for (auto name : names) {
    const int layer = NameToLayer(name);
    // Unknown names add no bit. {"Default", "UI"} finds layers 0 and 5, so the mask is 1 | 32 =
    // 33.
    if (layer >= 0) bits |= 1u << static_cast<unsigned>(layer);
  }
  return LayerMask(static_cast<std::int32_t>(bits));
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return;
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
