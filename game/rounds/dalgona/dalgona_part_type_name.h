#pragma once
// The three kinds of candy piece: the shape to cut out, the candy around it, and the thin
// outline between them.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class DalgonaPartTypeName { Inside = 0, Outside = 1, Line = 2 };

inline constexpr auto kDalgonaPartTypeNameTable = std::to_array<EnumEntry<DalgonaPartTypeName>>({
    {DalgonaPartTypeName::Inside, "Inside"},
    {DalgonaPartTypeName::Outside, "Outside"},
    {DalgonaPartTypeName::Line, "Line"},
});
constexpr const auto& EnumTable(DalgonaPartTypeName) { return kDalgonaPartTypeNameTable; }

}  // namespace marudo
