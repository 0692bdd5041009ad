#pragma once
// What the marbles stage's progress bar is telling the player.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class ProgressBarTypeName {
  None = 0,
  PleaseSelect = 1,
  Correct = 2,
  Wrong = 3,
};

inline constexpr auto kProgressBarTypeNameTable = std::to_array<EnumEntry<ProgressBarTypeName>>({
    {ProgressBarTypeName::None, "None"},
    {ProgressBarTypeName::PleaseSelect, "PleaseSelect"},
    {ProgressBarTypeName::Correct, "Correct"},
    {ProgressBarTypeName::Wrong, "Wrong"},
});
constexpr const auto& EnumTable(ProgressBarTypeName) { return kProgressBarTypeNameTable; }

}  // namespace marudo
