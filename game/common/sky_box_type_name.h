#pragma once
// The sky a stage is played under.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class SkyBoxTypeName { WinterNight = 0, Ocean = 1 };

inline constexpr auto kSkyBoxTypeNameTable = std::to_array<EnumEntry<SkyBoxTypeName>>({
    {SkyBoxTypeName::WinterNight, "WinterNight"},
    {SkyBoxTypeName::Ocean, "Ocean"},
});
constexpr const auto& EnumTable(SkyBoxTypeName) { return kSkyBoxTypeNameTable; }

}  // namespace marudo
