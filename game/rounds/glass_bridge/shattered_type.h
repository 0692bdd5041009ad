#pragma once
// How a pane comes apart: dropping under the player, or blown up in the clear celebration.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class ShatteredType { Normal = 0, Explosive = 1 };

inline constexpr auto kShatteredTypeTable = std::to_array<EnumEntry<ShatteredType>>({
    {ShatteredType::Normal, "Normal"},
    {ShatteredType::Explosive, "Explosive"},
});
constexpr const auto& EnumTable(ShatteredType) { return kShatteredTypeTable; }

}  // namespace marudo
