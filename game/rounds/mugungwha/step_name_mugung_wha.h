#pragma once
// The red-light round's steps; each number is also the in-game camera plan it selects.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class StepName_MugungWha {
  Play_3p = 0,  // the player stands still: the camera stands back
  Play_1p = 1,  // the player is running: the camera follows close
};

inline constexpr auto kStepName_MugungWhaTable = std::to_array<EnumEntry<StepName_MugungWha>>({
    {StepName_MugungWha::Play_3p, "Play_3p"},
    {StepName_MugungWha::Play_1p, "Play_1p"},
});
constexpr const auto& EnumTable(StepName_MugungWha) { return kStepName_MugungWhaTable; }

}  // namespace marudo
