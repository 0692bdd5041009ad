#pragma once
// What a body in the kill-and-run round is doing: the player idles, runs or strikes; a devil
// stands (Idle) until it is struck down (Dead).
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class KillAndRunStatus {
  Idle = 0,
  Run = 1,
  Attack = 2,
  Dead = 3,
};

inline constexpr auto kKillAndRunStatusTable = std::to_array<EnumEntry<KillAndRunStatus>>({
    {KillAndRunStatus::Idle, "Idle"},
    {KillAndRunStatus::Run, "Run"},
    {KillAndRunStatus::Attack, "Attack"},
    {KillAndRunStatus::Dead, "Dead"},
});
constexpr const auto& EnumTable(KillAndRunStatus) { return kKillAndRunStatusTable; }

}  // namespace marudo
