#pragma once
// The kill-and-run round's steps; each number is also the in-game camera plan it selects.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class StepName_KillAndRunRound {
  Killing = 0,     // the hunt: the camera follows the player
  BeforeClear = 1,  // every devil is down: the camera comes round for the dance
  BeforeFail = 2,   // kept for the camera table; time-over goes straight to the fail screen
};

inline constexpr auto kStepName_KillAndRunRoundTable = std::to_array<EnumEntry<StepName_KillAndRunRound>>({
    {StepName_KillAndRunRound::Killing, "Killing"},
    {StepName_KillAndRunRound::BeforeClear, "BeforeClear"},
    {StepName_KillAndRunRound::BeforeFail, "BeforeFail"},
});
constexpr const auto& EnumTable(StepName_KillAndRunRound) { return kStepName_KillAndRunRoundTable; }

}  // namespace marudo
