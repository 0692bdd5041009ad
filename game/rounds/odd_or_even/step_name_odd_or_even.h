#pragma once
// The marbles round's steps; each number is also the in-game camera plan it selects.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class StepName_OddOrEven {
  SelectOddOrEvenBefore = 0,  // the rival closes its hand and shows the fist
  SelectOddOrEven = 1,        // waiting for the player's answer
  ComfirmResult_Correct = 2,
  ComfirmResult_Wrong = 3,
  BeforeClear = 4,
};

inline constexpr auto kStepName_OddOrEvenTable = std::to_array<EnumEntry<StepName_OddOrEven>>({
    {StepName_OddOrEven::SelectOddOrEvenBefore, "SelectOddOrEvenBefore"},
    {StepName_OddOrEven::SelectOddOrEven, "SelectOddOrEven"},
    {StepName_OddOrEven::ComfirmResult_Correct, "ComfirmResult_Correct"},
    {StepName_OddOrEven::ComfirmResult_Wrong, "ComfirmResult_Wrong"},
    {StepName_OddOrEven::BeforeClear, "BeforeClear"},
});
constexpr const auto& EnumTable(StepName_OddOrEven) { return kStepName_OddOrEvenTable; }

}  // namespace marudo
