#pragma once
// The tug-of-war round's steps; each number is also the in-game camera plan it selects.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class StepName_TugOfWar {
  Playing = 0,      // countdown and pulling: the camera follows the rope's centre
  BeforeClear = 1,  // the devils fell: the camera faces the cheering team
  BeforeFail = 2,   // the team fell: the camera faces the dancing devils
};

inline constexpr auto kStepName_TugOfWarTable = std::to_array<EnumEntry<StepName_TugOfWar>>({
    {StepName_TugOfWar::Playing, "Playing"},
    {StepName_TugOfWar::BeforeClear, "BeforeClear"},
    {StepName_TugOfWar::BeforeFail, "BeforeFail"},
});
constexpr const auto& EnumTable(StepName_TugOfWar) { return kStepName_TugOfWarTable; }

}  // namespace marudo
