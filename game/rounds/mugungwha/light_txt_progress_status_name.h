/*
 * Names the light banner's three states and pairs each with its text through EnumTable, which
 * picks the table by the type of its argument and ignores the value.
 */
#pragma once
// What the light banner of the red-light panel shows.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class LightTxtProgressStatusName { None = 0, GreenLight = 1, RedLight = 2 };

inline constexpr auto kLightTxtProgressStatusNameTable = std::to_array<EnumEntry<LightTxtProgressStatusName>>({
    {LightTxtProgressStatusName::None, "None"},
    {LightTxtProgressStatusName::GreenLight, "GreenLight"},
    {LightTxtProgressStatusName::RedLight, "RedLight"},
});
constexpr const auto& EnumTable(LightTxtProgressStatusName) { return kLightTxtProgressStatusNameTable; }

}  // namespace marudo
