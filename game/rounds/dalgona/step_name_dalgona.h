#pragma once
// The dalgona round's steps; each number is also the in-game camera plan it selects.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class StepName_Dalgona {
  SelectUI = 0,        // the four shape buttons
  SelectZoom = 1,      // the camera closes in on the table
  DalgonaCarving = 2,  // looking down on the candy
  BeforeClear = 3,     // the carved shape floats up, the devil dances
  BeforeFail = 4,      // the devil strikes
};

inline constexpr auto kStepName_DalgonaTable = std::to_array<EnumEntry<StepName_Dalgona>>({
    {StepName_Dalgona::SelectUI, "SelectUI"},
    {StepName_Dalgona::SelectZoom, "SelectZoom"},
    {StepName_Dalgona::DalgonaCarving, "DalgonaCarving"},
    {StepName_Dalgona::BeforeClear, "BeforeClear"},
    {StepName_Dalgona::BeforeFail, "BeforeFail"},
});
constexpr const auto& EnumTable(StepName_Dalgona) { return kStepName_DalgonaTable; }

}  // namespace marudo
