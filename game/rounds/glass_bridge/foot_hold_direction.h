#pragma once
// The side of a rank a foothold stands on; index 0 of a rank is the left one.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class FootHoldDirection { Left = 0, Right = 1 };

inline constexpr auto kFootHoldDirectionTable = std::to_array<EnumEntry<FootHoldDirection>>({
    {FootHoldDirection::Left, "Left"},
    {FootHoldDirection::Right, "Right"},
});
constexpr const auto& EnumTable(FootHoldDirection) { return kFootHoldDirectionTable; }

}  // namespace marudo
