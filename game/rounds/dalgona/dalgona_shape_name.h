/*
 * Gives each candy shape a number and a text name for table lookups.
 */
#pragma once
// The four candy shapes a player can choose.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

// Values run from 0 without gaps, because the choice panel casts its loop index to this type.
enum class DalgonaShapeName { Leaf = 0, Rectangle = 1, House = 2, Cup = 3 };

inline constexpr auto kDalgonaShapeNameTable = std::to_array<EnumEntry<DalgonaShapeName>>({
    {DalgonaShapeName::Leaf, "Leaf"},
    {DalgonaShapeName::Rectangle, "Rectangle"},
    {DalgonaShapeName::House, "House"},
    {DalgonaShapeName::Cup, "Cup"},
});
constexpr const auto& EnumTable(DalgonaShapeName) { return kDalgonaShapeNameTable; }

}  // namespace marudo
