#pragma once
// Which kind of glass a foothold is: the strong pane carries the player, the weak one breaks.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class FootHoldRankTypeName { NotDefine = 0, Strong = 1, Weak = 2 };

inline constexpr auto kFootHoldRankTypeNameTable = std::to_array<EnumEntry<FootHoldRankTypeName>>({
    {FootHoldRankTypeName::NotDefine, "NotDefine"},
    {FootHoldRankTypeName::Strong, "Strong"},
    {FootHoldRankTypeName::Weak, "Weak"},
});
constexpr const auto& EnumTable(FootHoldRankTypeName) { return kFootHoldRankTypeNameTable; }

}  // namespace marudo
