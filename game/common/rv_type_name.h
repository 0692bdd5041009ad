#pragma once
// The offer a rewarded video pays for. Stored in designer data and sent in analytics by its
// enumerator name, so both the numbers and the names are fixed.
#include <array>
#include <string_view>

#include "game/common/enum_table.h"

namespace marudo {

enum class RVTypeName {
  None = 0,
  BoosterRv_MugungwhaSpeed = 1,
  BoosterRv_HotNeedle = 2,
  BoosterRv_SeeTheMarbles = 3,
  BoosterRv_GlassBridgeHint = 4,
  BoosterRv_TugPullingPower = 5,
  BoosterRv_SquidBattlePower = 6,
  SkipRv_Level = 7,
  BoosterRv_KillAndRunHint = 8,
  BoosterRv_SecretWalking = 9,
};

inline constexpr auto kRVTypeNameTable = std::to_array<EnumEntry<RVTypeName>>({
    {RVTypeName::None, "None"},
    {RVTypeName::BoosterRv_MugungwhaSpeed, "BoosterRv_MugungwhaSpeed"},
    {RVTypeName::BoosterRv_HotNeedle, "BoosterRv_HotNeedle"},
    {RVTypeName::BoosterRv_SeeTheMarbles, "BoosterRv_SeeTheMarbles"},
    {RVTypeName::BoosterRv_GlassBridgeHint, "BoosterRv_GlassBridgeHint"},
    {RVTypeName::BoosterRv_TugPullingPower, "BoosterRv_TugPullingPower"},
    {RVTypeName::BoosterRv_SquidBattlePower, "BoosterRv_SquidBattlePower"},
    {RVTypeName::SkipRv_Level, "SkipRv_Level"},
    {RVTypeName::BoosterRv_KillAndRunHint, "BoosterRv_KillAndRunHint"},
    {RVTypeName::BoosterRv_SecretWalking, "BoosterRv_SecretWalking"},
});
constexpr const auto& EnumTable(RVTypeName) { return kRVTypeNameTable; }

}  // namespace marudo
