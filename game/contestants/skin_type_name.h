/*
 * Numbers the slots and pairs each with its name in a compile-time table that EnumTable hands out.
 */
#pragma once
// The attachment slots of a body. Stored by number in designer data.
#include <array>
#include <string_view>

#include "game/common/enum_table.h"

namespace marudo {

enum class SkinTypeName {
  Head = 0,
  Tail = 1,
  Weapon = 2,
  Cloth = 3,
  RightHand = 4,
  RightFoot = 5,
  LeftHand = 6,
  LeftFoot = 7,
};

inline constexpr auto kSkinTypeNameTable = std::to_array<EnumEntry<SkinTypeName>>({
    {SkinTypeName::Head, "Head"},
    {SkinTypeName::Tail, "Tail"},
    {SkinTypeName::Weapon, "Weapon"},
    {SkinTypeName::Cloth, "Cloth"},
    {SkinTypeName::RightHand, "RightHand"},
    {SkinTypeName::RightFoot, "RightFoot"},
    {SkinTypeName::LeftHand, "LeftHand"},
    {SkinTypeName::LeftFoot, "LeftFoot"},
});
// Only the argument's type matters: it lets generic code reach this table by overload, whatever
// slot value is passed.
constexpr const auto& EnumTable(SkinTypeName) { return kSkinTypeNameTable; }

}  // namespace marudo
