#pragma once
// The stages of the game. Stored in stage data and sent in analytics by name.
#include <array>
#include <string_view>

#include "game/common/enum_table.h"

namespace marudo {

enum class StageName {
  None = 0,
  Mugungwha = 1,
  Dalgona = 2,
  OddOrEven = 3,
  TugOfWar = 4,
  GlassBridge = 5,
  SquidBattle = 6,
  KillAndRun = 7,
  SecretWalking = 8,
};

inline constexpr auto kStageNameTable = std::to_array<EnumEntry<StageName>>({
    {StageName::None, "None"},
    {StageName::Mugungwha, "Mugungwha"},
    {StageName::Dalgona, "Dalgona"},
    {StageName::OddOrEven, "OddOrEven"},
    {StageName::TugOfWar, "TugOfWar"},
    {StageName::GlassBridge, "GlassBridge"},
    {StageName::SquidBattle, "SquidBattle"},
    {StageName::KillAndRun, "KillAndRun"},
    {StageName::SecretWalking, "SecretWalking"},
});
constexpr const auto& EnumTable(StageName) { return kStageNameTable; }

}  // namespace marudo
