#pragma once
// The tools a needle holder can carry.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class ToolName { None = 0, Needle = 1 };

inline constexpr auto kToolNameTable = std::to_array<EnumEntry<ToolName>>({
    {ToolName::None, "None"},
    {ToolName::Needle, "Needle"},
});
constexpr const auto& EnumTable(ToolName) { return kToolNameTable; }

}  // namespace marudo
