#pragma once
// The animations of the devil's real hand (the marble hand of the odd-or-even round).
#include <array>
#include <string_view>

#include "game/common/enum_table.h"

namespace marudo {

enum class RealHandAnimTypeName { Close = 0, Open = 1 };

inline constexpr auto kRealHandAnimTypeNameTable = std::to_array<EnumEntry<RealHandAnimTypeName>>({
    {RealHandAnimTypeName::Close, "Close"},
    {RealHandAnimTypeName::Open, "Open"},
});
constexpr const auto& EnumTable(RealHandAnimTypeName) { return kRealHandAnimTypeNameTable; }

}  // namespace marudo
